#pragma once
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/PanelMain.h"
#include "game/vehicles/VehicleTypes.h"

#include <array>
#include <memory>
#include <vector>

class Order;
struct OrderBoardEntry;

// A board entry's icon of one kind of work and its count.
struct ServiceSlot {
    UnitState type = UnitState::Wheel;
    tv::Ref<tv::Image> icon;
    tv::Ref<tv::Text> count;
};

// The kinds of work a board entry shows, each with its child under "Services".
struct ServiceKind {
    UnitState type;
    const char* child;
};
inline constexpr std::array<ServiceKind, 6> kServiceKinds{{{UnitState::Wheel, "Wheel"},
                                                           {UnitState::Engine, "Engine"},
                                                           {UnitState::Chassis, "Chassis"},
                                                           {UnitState::Window, "Window"},
                                                           {UnitState::Light, "Light"},
                                                           {UnitState::Dashboard, "Dashboard"}}};
using ServiceSlots = std::array<ServiceSlot, kServiceKinds.size()>;

// The icon of one kind of work among the slots (none for a kind that is not shown).
tv::Image* ServiceIcon(const ServiceSlots& slots, UnitState type);

// One offer on the order board: a view of a job of OrderBoard. Tapping it opens the start dialog.
class OrderItem : public tv::Component {
    TV_COMPONENT(OrderItem)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Handler("OnClick", &OrderItem::OnClick);
        b.Handler("OrderAccept", &OrderItem::OrderAccept);
        b.Handler("OrderCancel", &OrderItem::OrderCancel);
        b.Handler("onReplace", &OrderItem::onReplace);
    }

    std::shared_ptr<Order> mOrder;
    tv::Ref<tv::RectTransform> mCarRect;
    tv::Ref<tv::RectTransform> mRect;
    tv::Ref<tv::Image> mBackground;
    tv::Ref<tv::Image> mClient;
    tv::Ref<tv::Text> mCash;
    tv::Ref<tv::Text> mPoints;
    tv::Ref<tv::Text> mTime;
    tv::Ref<tv::Text> mBonusTime;
    tv::Ref<tv::Image> mPremiumKorvex;
    // One slot per kind of work, in kServiceKinds order.
    ServiceSlots mServices;

    void Awake() override;

    void Set(const std::shared_ptr<Order>& order);
    void SetTutorial(const std::shared_ptr<Order>& order);
    void SetService(UnitState typ, tv::Image* icon, tv::Text* count);
    void SetBackground();
    // Rewrites the remaining time; false once the job has left the board. The countdown itself
    // is the board's (OrderBoard::UpdateTime).
    bool UpdateTime();

    // The offer's countdown runs: the board entry's flag, which this view reads and writes.
    bool Timing() const;
    void SetTiming(bool timing);

    void OnClick();
    void OrderAccept();
    void OrderCancel();
    void onReplace();

    // The bike miniature "UI" + model under `holder`, in the job's colour; the one there before
    // goes back to the pool.
    static void ShowMiniature(tv::RectTransform* holder, const Order& order);
    static void ReleaseMiniature(tv::RectTransform* holder);

private:
    void FindChildren();
    void Fill(const std::shared_ptr<Order>& order, bool tutorial);
    OrderBoardEntry* Entry() const;
    // The job's bike onto the lift, the offer off the board, the board closed.
    void PutOnLift();
    bool mFound = false;
};

// The order board: a top menu page listing the offers of OrderBoard, in its display order.
class PanelOrders : public PanelMain {
    TV_COMPONENT(PanelOrders)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    tv::Ref<tv::SceneObject> mMain;
    // The entries, in the order their jobs were added to the board.
    std::vector<tv::Ref<OrderItem>> mItems;
    tv::Ref<tv::RectTransform> mItemsContent;

    void Awake() override;
    void Update() override;
    void Show() override;
    void Hide() override;
    void Back() override;

    // One second of the board: countdowns, expiries, new offers; then the entries follow.
    void UpdateTime();
    void Add(const std::shared_ptr<Order>& order);
    // Takes a job off the board and out of the job list.
    void Remove(const std::shared_ptr<Order>& order);
    // Brings the entries in line with the board: entries for new offers, none for jobs gone,
    // the board's display order, the times and the "new" colours.
    void Refresh();

    // The scene clock's once-a-second step: through the page when the interface is up, else the
    // board alone.
    static void Tick();

private:
    tv::Routine ShowObjectOneByOne();
    int mReveal = 0;
    // The entry template could not be made: logged once, not tried again.
    bool mNoTemplate = false;
};
