/*
 * Holds the widgets and state of the service card and of the entries it lists, for one job at a
 * time. SingleCar::StartOrder passes the job in through Set(order), and mOrder shares ownership of
 * it. Buttons reach the card through handlers that are bound by name and take no arguments, so
 * each part group has its own handler, while the shared methods take the group as a UnitState.
 */
#pragma once
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/SharedTypes.h"
#include "game/ui/PanelMain.h"

// Forward declarations are enough because the header uses these types only through pointers and
// shared_ptr. Code that looks inside them must include their full headers.
class Order;
class OrderUnit;
class ServiceData;
class UnitData;

// One damaged part of the job on the service card; a tap selects the part on the bike.
class ServiceItem : public tv::Component {
    TV_COMPONENT(ServiceItem)
public:
    template <class B>
    static void Reflect(B&) {}

    // Shared ownership keeps the job entry alive for as long as this item refers to it.
    std::shared_ptr<OrderUnit> mUnit;
    tv::Ref<tv::Button> mButton;
    tv::Ref<tv::RectTransform> mRect;
    tv::Ref<tv::Image> mRectBackground;
    tv::Ref<tv::Text> mName;
    tv::Ref<tv::Image> mIcon;

    void Awake() override;
    // A bare nullptr literal picks the UnitData overload below, because a pointer conversion ranks
    // above building a shared_ptr. Pass a typed empty shared_ptr to reach this one.
    void Set(const std::shared_ptr<OrderUnit>& unit);
    // Another part's name and picture; the rest stays.
    void Set(const UnitData* data);
    void onClick();
};

// The service card of the job on the lift: a top menu page.
class PanelService : public PanelMain {
    TV_COMPONENT(PanelService)
public:
    template <class B>
    static void Reflect(B& b) {
        // The static Reflect here hides the one in PanelMain, so the base's bindings have to be
        // requested explicitly.
        PanelMain::Reflect(b);
        // The string is the key and is matched by spelling, including case: note the lower-case
        // "onCoins" below. Renaming a method doesn't change its key.
        b.Handler("OnEngine", &PanelService::OnEngine);
        b.Handler("OnWheel", &PanelService::OnWheel);
        b.Handler("OnChassis", &PanelService::OnChassis);
        b.Handler("OnWindow", &PanelService::OnWindow);
        b.Handler("OnLight", &PanelService::OnLight);
        b.Handler("OnDashboard", &PanelService::OnDashboard);
        b.Handler("onCoins", &PanelService::onCoins);
    }

    std::shared_ptr<Order> mOrder;
    tv::Ref<tv::RectTransform> mCar;
    tv::Ref<tv::RectTransform> mClient;
    tv::Ref<tv::RectTransform> mServices;
    tv::Ref<tv::RectTransform> mOthers;
    tv::Ref<tv::Text> mCash;
    tv::Ref<tv::Text> mCondition;
    tv::Ref<tv::Text> mPoints;
    tv::Ref<tv::Image> mBonusTime;
    tv::Ref<tv::Text> mBonusTimeCount;
    tv::Ref<tv::Button> mSelectedButton;
    tv::Ref<tv::Button> mWheel;
    tv::Ref<tv::Text> mWheelCount;
    tv::Ref<tv::Button> mEngine;
    tv::Ref<tv::Text> mEngineCount;
    tv::Ref<tv::Button> mChassis;
    tv::Ref<tv::Text> mChassisCount;
    tv::Ref<tv::Button> mWindow;
    tv::Ref<tv::Text> mWindowCount;
    tv::Ref<tv::Button> mLight;
    tv::Ref<tv::Text> mLightCount;
    tv::Ref<tv::Button> mDashboard;
    tv::Ref<tv::Text> mDashboardCount;
    tv::Ref<tv::Button> mCoins;
    tv::Ref<tv::Image> mCoinsIcon;
    tv::Ref<tv::Text> mInfo;
    tv::Ref<tv::Image> mPremiumKorvex;
    static const tv::Color mColorNormal;
    static const tv::Color mColorSelected;
    static const tv::Color mColorNormalGreen;
    static const tv::Color mColorSelectedGreen;
    // None means that no group has been chosen yet.
    UnitState mSelectedGroup = UnitState::None;
    std::vector<tv::Ref<ServiceItem>> mItems;
    tv::Ref<tv::RectTransform> mItemsContent;

    void Awake() override;
    void Start() override;
    void Show() override;
    void Hide() override;
    void Back() override;

    void Set(const std::shared_ptr<Order>& order);
    void UpdateTime();
    void Set(const std::shared_ptr<OrderUnit>& unit, const UnitData* data);
    void OnEngine();
    void OnWheel();
    void OnChassis();
    void OnWindow();
    void OnLight();
    void OnDashboard();
    void onCoins();
    void AddUnits(UnitState type);
    void SetService(const ServiceData* service);
    void SetFinished();
    bool CheckFinished(UnitState state) const;
    int GetDetected() const;
    void SetCoinsCost();
    UnitState GetFirstGroup() const;
    void Select(UnitState type);
    void SetColor(tv::Button* button, bool selected);
    void onYes();
    void CoinsEvent();

private:
    tv::Button* ButtonOf(UnitState type) const;
    tv::Text* CountOf(UnitState type) const;
    void ReleaseItems();
    void OnGroup(UnitState type);
};
