#pragma once
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/PanelMain.h"
#include "game/vehicles/VehicleTypes.h"

#include <memory>
#include <vector>

class Order;

// One parked job in the parking list; a tap brings its bike onto the lift.
class ParkingItem : public tv::Component {
    TV_COMPONENT(ParkingItem)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Handler("OnClick", &ParkingItem::OnClick);
    }

    std::shared_ptr<Order> mOrder;
    tv::Ref<tv::RectTransform> mCarRect;
    tv::Ref<tv::RectTransform> mPointsRect;
    tv::Ref<tv::RectTransform> mBonusTimeRect;
    tv::Ref<tv::RectTransform> mConditionRect;
    tv::Ref<tv::Image> mClient;
    tv::Ref<tv::Text> mCash;
    tv::Ref<tv::Text> mPoints;
    tv::Ref<tv::Text> mBonusTime;
    tv::Ref<tv::Image> mServiceWheel;
    tv::Ref<tv::Text> mServiceWheelCount;
    tv::Ref<tv::Image> mServiceEngine;
    tv::Ref<tv::Text> mServiceEngineCount;
    tv::Ref<tv::Image> mServiceChassis;
    tv::Ref<tv::Text> mServiceChassisCount;
    tv::Ref<tv::Image> mServiceLight;
    tv::Ref<tv::Text> mServiceLightCount;
    tv::Ref<tv::Text> mCondition;

    void Set(const std::shared_ptr<Order>& order);
    void SetService(UnitState type, tv::Image* icon, tv::Text* count);
    void OnClick();
    void OrderAccept();
    void OrderCancel() {}

private:
    void FindChildren();
    bool mFound = false;
};

// The parking: a top menu page listing the parked jobs of ParkingList, in the order of parking.
class PanelParking : public PanelMain {
    TV_COMPONENT(PanelParking)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    std::vector<tv::Ref<ParkingItem>> mItems;
    tv::Ref<tv::RectTransform> mItemsContent;
    tv::Ref<tv::Text> mInfo;

    void Awake() override;
    void Start() override;
    void Update() override;
    void Show() override;
    void Hide() override;
    void Back() override;

    // Parks a job (its status becomes Parking); the page follows when there is one.
    static void Add(const std::shared_ptr<Order>& order);
    static void Remove(const std::shared_ptr<Order>& order);
    // Brings the entries in line with ParkingList.
    void Refresh();

    // The single side button's action: asks to move the bike on the lift to the parking.
    static void ToParking();
    // Parks the job on the lift and takes its bike off.
    static void ParkLift();
    // Binds the single side button to ToParking and shows that panel.
    static void BindLiftButton();
    // Puts a job's bike on the lift and shows the workshop.
    static void PutOnLift(const std::shared_ptr<Order>& order);

private:
    tv::Routine ShowObjectOneByOne();
    int mReveal = 0;
    bool mNoTemplate = false;
};
