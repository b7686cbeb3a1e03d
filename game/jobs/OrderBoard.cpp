/*
 * Holds the jobs of the two boards, the parking and the lift in static lists that the panels read.
 * A board's UpdateTime expires old offers first and then counts down to a new job, which Generate
 * appends to Order::mList before Add puts it on the board. Both boards run on the Entries
 * template, so they differ mainly in when an offer expires and when a new one comes. Adding to a
 * place never touches Order::mList, and neither does clearing one, while the Remove methods take
 * the job out of it too.
 */
#include "game/jobs/OrderBoard.h"

#include <algorithm>

#include "game/core/Player.h"
#include "game/minigames/Tutorial.h"
#include "game/vehicles/UnitData.h"
#include "game/workshop/SingleCar.h"
#include "game/workshop/Unit.h"
#include "game/workshop/Workshop.h"

std::vector<OrderBoardEntry> OrderBoard::mItems;
std::vector<std::shared_ptr<Order>> OrderBoard::mDisplay;
std::vector<AuctionBoardEntry> AuctionBoard::mItems;
std::vector<std::shared_ptr<Order>> AuctionBoard::mDisplay;
bool AuctionBoard::firstrun = true;
std::vector<std::shared_ptr<Order>> ParkingList::mItems;
std::shared_ptr<Order> OrderLift::mOrder;

namespace {

// A job that is not in the list is no error, so a parked job can come through here as well.
void RemoveFromList(const std::shared_ptr<Order>& order) {
    auto it = std::find(Order::mList.begin(), Order::mList.end(), order);
    if (it != Order::mList.end()) Order::mList.erase(it);
}

// A new entry is shown before the first entry, in list order, whose job has more time left;
// it takes that entry's list position among the displayed entries.
template <class Entry>
void PlaceForDisplay(const std::vector<Entry>& items, std::vector<std::shared_ptr<Order>>& display,
                     const std::shared_ptr<Order>& order) {
    // The end is the place when no job has more time left. The new job is already in the items by
    // now, but it cannot match itself because the test below skips equal times. With listed times
    // 100 and 300, a new job of 200 stops at index 1 and is shown as 100, 200, 300.
    display.push_back(order);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].mOrder->mAvailableTime <= order->mAvailableTime) continue;
        display.pop_back();
        const std::size_t at = std::min(i, display.size());
        display.insert(display.begin() + static_cast<std::ptrdiff_t>(at), order);
        return;
    }
}

void EraseDisplay(std::vector<std::shared_ptr<Order>>& display, const std::shared_ptr<Order>& order) {
    auto it = std::find(display.begin(), display.end(), order);
    if (it != display.end()) display.erase(it);
}

// The list logic both boards share; `Board` holds `mItems` (entries with `mOrder`) and `mDisplay`.
template <class Board>
struct Entries {
    using Entry = typename decltype(Board::mItems)::value_type;

    // One second of every countdown: entries whose job is no longer available go.
    static void Expire() {
        auto& items = Board::mItems;
        // Goes from the back because Remove erases the entry at i: the entries still to be visited
        // lie below it and keep their index.
        for (std::size_t i = items.size(); i-- > 0;) {
            if (i >= items.size()) continue;
            if (items[i].UpdateTime()) continue;
            const auto order = items[i].mOrder;
            Board::Remove(order);
        }
    }

    // The caller must already have put the job into Order::mList, as the generator and Order::Load
    // do; a null job is ignored.
    static void Add(const std::shared_ptr<Order>& order, bool timing) {
        if (!order) return;
        Entry entry;
        entry.mOrder = order;
        entry.mTiminig = timing;
        Board::mItems.push_back(entry);
        PlaceForDisplay(Board::mItems, Board::mDisplay, order);
    }

    static void Remove(const std::shared_ptr<Order>& job) {
        // Holds its own reference, since the argument may be the very pointer stored in one of the
        // lists. Erasing that element would otherwise change the argument or destroy the job
        // halfway through.
        const std::shared_ptr<Order> order = job;
        RemoveFromList(order);
        auto& items = Board::mItems;
        auto it = std::find_if(items.begin(), items.end(), [&](const Entry& e) { return e.mOrder == order; });
        if (it == items.end()) return;
        items.erase(it);
        EraseDisplay(Board::mDisplay, order);
    }

    // The result points into the vector, so it must not be kept across an Add or Remove on the
    // same board.
    static Entry* Find(const Order* order) {
        for (auto& entry : Board::mItems)
            if (entry.mOrder.get() == order) return &entry;
        return nullptr;
    }

    // Every entry is seen, and the board's new marker goes.
    static void Hide(bool& newMarker) {
        for (auto& entry : Board::mItems) entry.mOrder->mNew = false;
        newMarker = false;
        if (Player::onSetNewTop) Player::onSetNewTop();
    }

    static void Clear() {
        Board::mItems.clear();
        Board::mDisplay.clear();
    }
};

} // namespace

// An offer whose countdown is off stays whatever its time is. With the countdown on, a job at 1
// drops to 0 and is expired in the same call.
bool OrderBoardEntry::UpdateTime() {
    if (mTiminig) mOrder->mAvailableTime -= 1;
    return !(mTiminig && mOrder->mAvailableTime <= 0);
}

void OrderBoard::UpdateTime() {
    Entries<OrderBoard>::Expire();
    // On a full board the countdown to the next job stands still; it goes on once an offer has
    // left.
    if (static_cast<int>(mItems.size()) >= kMaxItems) return;
    // An empty board skips the waiting and gets a job in this same second.
    if (!mItems.empty()) {
        Order::mGenerateTimeClient -= 1;
        if (Order::mGenerateTimeClient > 0) return;
    }
    // The countdown is restarted before the tutorial check, so it is renewed even when no job is
    // added.
    Order::GenerateTime(OrderState::Client);
    if (Tutorial::mActive) {
        if (mItems.empty()) Add(std::make_shared<Order>()->GenerateTutorial());
        return;
    }
    Add(std::make_shared<Order>()->Generate(OrderState::Client));
}

void OrderBoard::Add(const std::shared_ptr<Order>& order) { Entries<OrderBoard>::Add(order, !Tutorial::mActive); }

void OrderBoard::Remove(const std::shared_ptr<Order>& order) { Entries<OrderBoard>::Remove(order); }

OrderBoardEntry* OrderBoard::Find(const Order* order) { return Entries<OrderBoard>::Find(order); }

void OrderBoard::Hide() { Entries<OrderBoard>::Hide(Player::mNewOrders); }

void OrderBoard::Clear() { Entries<OrderBoard>::Clear(); }

// Unlike an order offer, an auction job at 0 expires even while its countdown is off.
bool AuctionBoardEntry::UpdateTime() {
    if (mTiminig) mOrder->mAvailableTime -= 1;
    return mOrder->mAvailableTime > 0;
}

void AuctionBoard::UpdateTime() {
    Entries<AuctionBoard>::Expire();
    if (static_cast<int>(mItems.size()) >= kMaxItems) return;
    Order::mGenerateTimeAuction -= 1;
    if (Order::mGenerateTimeAuction > 0) return;
    Order::GenerateTime(OrderState::Auction);
    // The skipped first round still restarts the countdown, so the first auction job needs a
    // second full wait. The flag is also used up when that round falls in the tutorial.
    if (firstrun) {
        firstrun = false;
        return;
    }
    if (Tutorial::mActive) return;
    Add(std::make_shared<Order>()->Generate(OrderState::Auction));
}

void AuctionBoard::Add(const std::shared_ptr<Order>& order) { Entries<AuctionBoard>::Add(order, true); }

void AuctionBoard::Remove(const std::shared_ptr<Order>& order) { Entries<AuctionBoard>::Remove(order); }

AuctionBoardEntry* AuctionBoard::Find(const Order* order) { return Entries<AuctionBoard>::Find(order); }

void AuctionBoard::Hide() { Entries<AuctionBoard>::Hide(Player::mNewAuctions); }

void AuctionBoard::Clear() { Entries<AuctionBoard>::Clear(); }

void AuctionBoard::Reset() {
    Clear();
    firstrun = true;
}

// Parking the same job twice has no effect. The status is what the jobs file stores, so it decides
// that the job returns to the parking after a load.
void ParkingList::Add(const std::shared_ptr<Order>& order) {
    if (!order || std::find(mItems.begin(), mItems.end(), order) != mItems.end()) return;
    order->mStatus = OrderStatusState::Parking;
    mItems.push_back(order);
}

void ParkingList::Remove(const std::shared_ptr<Order>& job) {
    const std::shared_ptr<Order> order = job;
    RemoveFromList(order);
    auto it = std::find(mItems.begin(), mItems.end(), order);
    if (it != mItems.end()) mItems.erase(it);
}

void ParkingList::Clear() { mItems.clear(); }

// Null leaves the lift as it is. Without a workshop the job is still recorded here, but no bike is
// set up by this call.
void OrderLift::SetOrder(const std::shared_ptr<Order>& order) {
    if (!order) return;
    order->mStatus = OrderStatusState::Workshop;
    mOrder = order;
    if (Workshop* workshop = Workshop::instance.get()) workshop->SetOrder(order);
}

void OrderLift::RemoveCar() {
    // The bike goes back to the pool: its detached parts are kept as codes, applied when the
    // job comes back to the lift.
    if (mOrder) {
        // The codes must be taken before the references are cleared and before the workshop
        // removes the bike they belong to.
        mOrder->KeepDetachedCodes();
        mOrder->mUnitsDetached.clear();
    }
    if (Workshop* workshop = Workshop::instance.get(); workshop && Player::mCar) workshop->RemoveCar();
    mOrder.reset();
    Order::mService = false;
}
