/*
 * Turns the job state into JSON for the script driver and gives a job a stable name for the
 * ledger. RegisterDump hooks up DumpJobs, which walks the job list, the parking, the lift and both
 * boards and uses ToJson for the full job records. The board sections hold just the countdown
 * data, in display order. LedgerId works apart from the dump and hashes values that repair work is
 * not meant to change.
 */
#include <nlohmann/json.hpp>

#include "engine/core/Dump.h"
#include "game/jobs/Order.h"
#include "game/jobs/OrderBoard.h"
#include "game/jobs/PanelAuction.h"
#include "game/jobs/PanelEndOrder.h"
#include "game/vehicles/ServiceData.h"
#include "game/vehicles/UnitData.h"

#include <cstdio>

nlohmann::json Order::ToJson() const {
    nlohmann::json services = nlohmann::json::array();
    for (const ServiceData* service : mServices) services.push_back(service->mCode);
    nlohmann::json units = nlohmann::json::array();
    for (const auto& unit : mUnits) {
        // A part without catalogue data is written with empty code and name, so the dump does not
        // fail on it.
        units.push_back({{"mCode", unit->mData ? unit->mData->mCode : std::string()},
                         {"mName", unit->mData ? unit->mData->mName : std::string()},
                         {"mStatus", unit->mStatus},
                         {"mStatusType", ToString(unit->mStatusType)},
                         {"mStatusBaseType", ToString(unit->mStatusBaseType)},
                         {"mType", ToString(unit->mType)},
                         {"mDetected", unit->mDetected},
                         {"mChangeToPremium", unit->mChangeToPremium}});
    }
    return {{"mType", ToString(mType)},
            {"mStatus", ToString(mStatus)},
            {"mCar", ToString(mCar)},
            {"mColor", {mColor.r, mColor.g, mColor.b, mColor.a}},
            {"mClient", mClient},
            {"mServices", services},
            {"mUnits", units},
            {"mUnitsDetachedCode", mUnitsDetachedCode},
            {"mNew", mNew},
            {"mAvailableTime", mAvailableTime},
            {"mTime", mTime},
            {"mPlayerLevel", mPlayerLevel},
            {"mPlayerPoints", mPlayerPoints},
            {"mCash", mCash},
            {"mPrice", mPrice},
            {"mCosts", mCosts},
            {"mDamaged", mDamaged}};
}

std::string Order::LedgerId() const {
    // What a job is given when it is made and keeps for good.
    std::string key = ToString(mType) + "/" + ToString(mCar) + "/" + std::to_string(mClient) + "/" +
                      std::to_string(mPlayerLevel) + "/" + std::to_string(mPlayerPoints);
    // Adding 0.5 rounds to the nearest colour step, so a channel of 200/255 gives 200 even if the
    // float product falls just below it.
    for (float c : {mColor.r, mColor.g, mColor.b}) key += "/" + std::to_string(static_cast<int>(c * 255.0f + 0.5f));
    // The status as generated goes in, not the current one, which changes with repair. The order
    // of the parts counts too.
    for (const auto& unit : mUnits)
        key += "/" + (unit->mData ? unit->mData->mCode : std::string()) + ":" + ToString(unit->mStatusBaseType);
    uint64_t h = 1469598103934665603ull; // FNV-1a
    // The multiplication is meant to wrap at 64 bits. Reading the characters as unsigned keeps
    // bytes above 127 from being sign-extended into the high bits.
    for (unsigned char ch : key) h = (h ^ ch) * 1099511628211ull;
    // Sixteen hex digits and the closing zero take 17 characters.
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return ToString(mType) + "-" + text;
}

nlohmann::json Order::DumpJobs() {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& order : mList) list.push_back(order->ToJson());
    nlohmann::json parking = nlohmann::json::array();
    for (const auto& order : ParkingList::mItems) parking.push_back(order->ToJson());
    nlohmann::json orderBoard = nlohmann::json::array();
    for (const auto& order : OrderBoard::mDisplay) {
        // The display list holds jobs alone, so the countdown flag is looked up in the board's
        // entries; a job without an entry reads as not counting.
        const OrderBoardEntry* entry = OrderBoard::Find(order.get());
        orderBoard.push_back({{"mAvailableTime", order->mAvailableTime}, {"mTiminig", entry && entry->mTiminig}});
    }
    nlohmann::json auctionBoard = nlohmann::json::array();
    for (const auto& order : AuctionBoard::mDisplay) {
        const AuctionBoardEntry* entry = AuctionBoard::Find(order.get());
        auctionBoard.push_back({{"mAvailableTime", order->mAvailableTime}, {"mTiminig", entry && entry->mTiminig}});
    }
    // An empty lift is written as null, so the key is present either way.
    return {{"mGenerateTimeClient", mGenerateTimeClient},
            {"mGenerateTimeAuction", mGenerateTimeAuction},
            {"mService", mService},
            {"mList", list},
            {"workshop", OrderLift::mOrder ? OrderLift::mOrder->ToJson() : nlohmann::json()},
            {"parking", parking},
            {"orderBoard", orderBoard},
            {"auctionBoard", auctionBoard},
            {"bidding", PanelAuction::DumpState()},
            {"settlement", PanelEndOrder::DumpState()}};
}

// The callback captures nothing and reads the static lists anew at each call.
void Order::RegisterDump() { tv::Dump::Register("jobs", [] { return DumpJobs(); }); }
