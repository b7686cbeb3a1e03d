#include "game/jobs/OrderBoard.h"

#include <algorithm>

#include "game/core/Player.h"
#include "game/minigames/Tutorial.h"

std::vector<OrderBoardEntry> OrderBoard::mItems;
std::vector<std::shared_ptr<Order>> OrderBoard::mDisplay;
std::vector<AuctionBoardEntry> AuctionBoard::mItems;
std::vector<std::shared_ptr<Order>> AuctionBoard::mDisplay;
bool AuctionBoard::firstrun = true;
std::vector<std::shared_ptr<Order>> ParkingList::mItems;
std::shared_ptr<Order> OrderLift::mOrder;

namespace {

void RemoveFromList(const std::shared_ptr<Order>& order) {
    auto it = std::find(Order::mList.begin(), Order::mList.end(), order);
    if (it != Order::mList.end()) Order::mList.erase(it);
}

// A new entry is shown before the first entry, in list order, whose job has more time left;
// it takes that entry's list position among the displayed entries.
template <class Entry>
void PlaceForDisplay(const std::vector<Entry>& items, std::vector<std::shared_ptr<Order>>& display,
                     const std::shared_ptr<Order>& order) {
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

void RefreshNewMarkers() {
    if (Player::onSetNewTop) Player::onSetNewTop();
}

} // namespace

bool OrderBoardEntry::UpdateTime() {
    if (mTiminig) mOrder->mAvailableTime -= 1;
    return !(mTiminig && mOrder->mAvailableTime <= 0);
}

void OrderBoard::UpdateTime() {
    for (std::size_t i = mItems.size(); i-- > 0;) {
        if (i >= mItems.size()) continue;
        if (mItems[i].UpdateTime()) continue;
        const auto order = mItems[i].mOrder;
        Remove(order);
    }
    if (static_cast<int>(mItems.size()) >= kMaxItems) return;
    if (!mItems.empty()) {
        Order::mGenerateTimeClient -= 1;
        if (Order::mGenerateTimeClient > 0) return;
    }
    Order::GenerateTime(OrderState::Client);
    if (Tutorial::mActive) {
        if (mItems.empty()) Add(std::make_shared<Order>()->GenerateTutorial());
        return;
    }
    Add(std::make_shared<Order>()->Generate(OrderState::Client));
}

void OrderBoard::Add(const std::shared_ptr<Order>& order) {
    if (!order) return;
    OrderBoardEntry entry;
    entry.mOrder = order;
    entry.mTiminig = !Tutorial::mActive;
    mItems.push_back(entry);
    PlaceForDisplay(mItems, mDisplay, order);
}

void OrderBoard::Remove(const std::shared_ptr<Order>& job) {
    const std::shared_ptr<Order> order = job;
    RemoveFromList(order);
    auto it = std::find_if(mItems.begin(), mItems.end(), [&](const OrderBoardEntry& e) { return e.mOrder == order; });
    if (it == mItems.end()) return;
    mItems.erase(it);
    EraseDisplay(mDisplay, order);
}

OrderBoardEntry* OrderBoard::Find(const Order* order) {
    for (auto& entry : mItems)
        if (entry.mOrder.get() == order) return &entry;
    return nullptr;
}

void OrderBoard::Hide() {
    for (auto& entry : mItems) entry.mOrder->mNew = false;
    Player::mNewOrders = false;
    RefreshNewMarkers();
}

void OrderBoard::Clear() {
    mItems.clear();
    mDisplay.clear();
}

bool AuctionBoardEntry::UpdateTime() {
    if (mTiminig) mOrder->mAvailableTime -= 1;
    return mOrder->mAvailableTime > 0;
}

void AuctionBoard::UpdateTime() {
    for (std::size_t i = mItems.size(); i-- > 0;) {
        if (i >= mItems.size()) continue;
        if (mItems[i].UpdateTime()) continue;
        const auto order = mItems[i].mOrder;
        Remove(order);
    }
    if (static_cast<int>(mItems.size()) >= kMaxItems) return;
    Order::mGenerateTimeAuction -= 1;
    if (Order::mGenerateTimeAuction > 0) return;
    Order::GenerateTime(OrderState::Auction);
    if (firstrun) {
        firstrun = false;
        return;
    }
    if (Tutorial::mActive) return;
    Add(std::make_shared<Order>()->Generate(OrderState::Auction));
}

void AuctionBoard::Add(const std::shared_ptr<Order>& order) {
    if (!order) return;
    AuctionBoardEntry entry;
    entry.mOrder = order;
    mItems.push_back(entry);
    PlaceForDisplay(mItems, mDisplay, order);
}

void AuctionBoard::Remove(const std::shared_ptr<Order>& job) {
    const std::shared_ptr<Order> order = job;
    RemoveFromList(order);
    auto it = std::find_if(mItems.begin(), mItems.end(), [&](const AuctionBoardEntry& e) { return e.mOrder == order; });
    if (it == mItems.end()) return;
    mItems.erase(it);
    EraseDisplay(mDisplay, order);
}

AuctionBoardEntry* AuctionBoard::Find(const Order* order) {
    for (auto& entry : mItems)
        if (entry.mOrder.get() == order) return &entry;
    return nullptr;
}

void AuctionBoard::Hide() {
    for (auto& entry : mItems) entry.mOrder->mNew = false;
    Player::mNewAuctions = false;
    RefreshNewMarkers();
}

void AuctionBoard::Clear() {
    mItems.clear();
    mDisplay.clear();
}

void AuctionBoard::Reset() {
    Clear();
    firstrun = true;
}

void ParkingList::Add(const std::shared_ptr<Order>& order) {
    if (!order) return;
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

void OrderLift::SetOrder(const std::shared_ptr<Order>& order) {
    if (!order) return;
    order->mStatus = OrderStatusState::Workshop;
    mOrder = order;
}

void OrderLift::RemoveCar() {
    mOrder.reset();
    Order::mService = false;
}
