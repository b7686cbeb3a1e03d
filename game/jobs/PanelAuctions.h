#pragma once
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/jobs/PanelOrders.h"
#include "game/ui/PanelMain.h"
#include "game/vehicles/VehicleTypes.h"

#include <memory>
#include <vector>

class Order;
struct AuctionBoardEntry;

// One auction job on the auction board: a view of a job of AuctionBoard. Tapping it opens the
// bidding dialog.
class AuctionItem : public tv::Component {
    TV_COMPONENT(AuctionItem)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Handler("OnClick", &AuctionItem::OnClick);
    }

    std::shared_ptr<Order> mOrder;
    tv::Ref<tv::RectTransform> mCarRect;
    tv::Ref<tv::Image> mBackground;
    tv::Ref<tv::Text> mCash;
    tv::Ref<tv::Text> mPoints;
    tv::Ref<tv::Text> mTime;
    // One slot per kind of work, in kServiceKinds order.
    ServiceSlots mServices;
    tv::Ref<tv::Text> mCondition;

    void Awake() override;

    void Set(const std::shared_ptr<Order>& order);
    void SetService(UnitState type, tv::Image* icon, tv::Text* count);
    void SetBackground();
    // Rewrites the remaining time; false once the auction job has left the board. The countdown
    // itself is the board's (AuctionBoard::UpdateTime).
    bool UpdateTime();

    // The auction job's countdown runs: the board entry's flag, which this view reads and writes
    // (the bidding dialog stops it while it is open).
    bool Timing() const;
    void SetTiming(bool timing);

    void OnClick();

private:
    void FindChildren();
    AuctionBoardEntry* Entry() const;
    bool mFound = false;
};

// The auction board: a top menu page listing the auction jobs of AuctionBoard, in its display
// order.
class PanelAuctions : public PanelMain {
    TV_COMPONENT(PanelAuctions)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    // The entries, in the order their auction jobs were added to the board.
    std::vector<tv::Ref<AuctionItem>> mItems;
    tv::Ref<tv::RectTransform> mItemsContent;

    // Creation step: a new board's first countdown expiry adds no auction job
    // (AuctionBoard::firstrun).
    void Awake() override;
    void Update() override;
    void Show() override;
    void Hide() override;
    void Back() override;

    // One second of the board: countdowns, expiries, new auction jobs; then the entries follow.
    void UpdateTime();
    void Add(const std::shared_ptr<Order>& auction);
    void Remove(const std::shared_ptr<Order>& order);
    // Brings the entries in line with the board.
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
