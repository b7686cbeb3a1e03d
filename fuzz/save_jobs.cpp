// Orders.dat: the jobs on the boards, on the lift and in the parking.
#include <algorithm>

#include "SaveSupport.h"

namespace {

// A template because both boards are searched with it. Jobs are compared by address, so another
// job with equal contents does not count.
template <class Entries>
bool Listed(const Entries& entries, const Order* order) {
    return std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.mOrder.get() == order; });
}

void Holds() {
    using fuzz::Check;
    // Together with the loops below this ties the list to the boards. The count catches a job
    // entered twice: with A and B listed and entries A, A and B, each lookup succeeds but 3 is not
    // 2.
    Check(Order::mList.size() == OrderBoard::mItems.size() + AuctionBoard::mItems.size(),
          "every listed job is on one board");
    for (const auto& order : Order::mList) {
        // The pointer is tested first, so a null entry stops the run here before anything below
        // reads through it.
        Check(order && order->mStatus == OrderStatusState::None, "listed jobs wait on a board");
        const bool client = order->mType == OrderState::Client;
        Check(client ? Listed(OrderBoard::mItems, order.get()) : Listed(AuctionBoard::mItems, order.get()),
              "a job is on its own board");
    }
    for (const auto& e : OrderBoard::mItems)
        Check(std::find(Order::mList.begin(), Order::mList.end(), e.mOrder) != Order::mList.end(),
              "a board entry is a listed job");
    for (const auto& e : AuctionBoard::mItems)
        Check(std::find(Order::mList.begin(), Order::mList.end(), e.mOrder) != Order::mList.end(),
              "an auction entry is a listed job");
    // An empty lift is allowed; only a job that is on it has to have the workshop status.
    if (OrderLift::mOrder) Check(OrderLift::mOrder->mStatus == OrderStatusState::Workshop, "the lift's job is in the workshop");
    for (const auto& order : ParkingList::mItems)
        Check(order && order->mStatus == OrderStatusState::Parking, "parked jobs are parked");
    // Null entries in either list have already stopped the run in the loops above, so order is
    // read here without another test.
    for (const auto* list : {&Order::mList, &ParkingList::mItems})
        for (const auto& order : *list) {
            Check(order->mCarData != nullptr, "every job has its bike");
            for (const auto& unit : order->mUnits) Check(unit && unit->mData, "every part has its definition");
        }
    // Both countdowns are held to the range whatever numbers the file gave, after the first load
    // and after the reload.
    Check(Order::mGenerateTimeClient >= 0 && Order::mGenerateTimeClient <= 29 && Order::mGenerateTimeAuction >= 0 &&
              Order::mGenerateTimeAuction <= 29,
          "countdowns in 0..29");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::CheckSaveFile(data, size, {Order::kFileName, [] { Order::Load(); }, [] { Order::Save(); }, Holds});
    return 0;
}
