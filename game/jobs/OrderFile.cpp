// The jobs file "Orders.dat": every job on the boards, on the lift and in the parking, and the two
// board countdowns. The file is outside input: a group that is no sound job is dropped.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "game/core/Data.h"
#include "game/jobs/Order.h"
#include "game/vehicles/UnitData.h"
#include "game/workshop/Unit.h"
#include "game/jobs/OrderBoard.h"
#include "game/vehicles/CarColors.h"
#include "game/vehicles/CarData.h"
#include "game/vehicles/ServiceData.h"

namespace {

constexpr const char* kLog = "Orders.dat: ";

// Whatever reading has to mend makes the file damaged: it is kept aside before the next save.
void Warn(const std::string& text) {
    tv::Log::Warning(kLog + text);
    Data::MarkDamaged();
}

// Values of one record, as the game writes them; another count is damage.
const std::map<std::string, int> kCounts = {{"Type", 2},  {"Car", 1},    {"Color", 3},     {"Client", 1},
                                            {"Level", 1}, {"Player", 1}, {"Cash", 1},      {"Price", 1},
                                            {"Costs", 1}, {"New", 1},    {"Time", 1},      {"Available", 1},
                                            {"Unit", 6}};

// Longest availability a job is given, and a bound far above any bonus time.
constexpr int kAvailableMax = 899;
constexpr float kBonusMax = 86400.0f;

// A value missing from a short record fails just like one that cannot be parsed, so callers need
// one test for both.
bool ReadInt(const DataItem& item, int index, int& out) {
    return index < item.GetCount() && Data::ParseInt(item.GetString(index), out);
}

// NaN must be refused here, because it would slip through the callers' range test: both
// comparisons with it are false.
bool ReadFloat(const DataItem& item, int index, float& out) {
    return index < item.GetCount() && Data::ParseFloat(item.GetString(index), out) && std::isfinite(out);
}

// Accepts 1 to 4, Red to Miss. None and Premium are no stored status of a part.
bool IsPartStatus(int value) {
    return value >= static_cast<int>(UnitStatus::Red) && value <= static_cast<int>(UnitStatus::Miss);
}

bool IsCategory(int value) { return value >= 0 && value < static_cast<int>(UnitState::Count); }

// A count that the game never writes below zero; a bad one reads as 0.
int ReadAmount(const DataItem& item, const char* what) {
    // The job survives a bad amount: "-5" gives a warning and 0.
    int value = 0;
    if (ReadInt(item, 0, value) && value >= 0) return value;
    Warn(std::string("bad ") + what + " \"" + item.GetString(0) + "\", read as 0");
    return 0;
}

} // namespace

// Writes one "Order" group. The position of each value within its record is what LoadData reads by
// index, and the number of values must agree with kCounts, so all three have to change together.
void Order::SaveData() const {
    Data::AddGroup("Order");
    Data::AddData("Type", static_cast<int>(mType), static_cast<int>(mStatus));
    Data::AddData("Car", static_cast<int>(mCar));
    // The fraction is cut off, so 0.5 is stored as 127. Alpha is not stored; reading sets it to 1.
    Data::AddData("Color", static_cast<int>(mColor.r * 255.0f), static_cast<int>(mColor.g * 255.0f),
                  static_cast<int>(mColor.b * 255.0f));
    Data::AddData("Client", mClient);
    Data::AddData("Level", mPlayerLevel);
    Data::AddData("Player", mPlayerPoints);
    Data::AddData("Cash", mCash);
    Data::AddData("Price", mPrice);
    Data::AddData("Costs", mCosts);
    Data::AddData("New", mNew);
    Data::AddData("Time", mTime);
    Data::AddData("Available", mAvailableTime);
    // The record is opened even when there are no services, because LoadData reports a job without
    // it.
    Data::AddData("Services");
    for (const ServiceData* service : mServices) Data::AddValue(service->mCode);
    for (const auto& unit : mUnits) {
        // Each part must have its catalogue row here, since the code is the key by which LoadData
        // finds the part again.
        Data::AddData("Unit", unit->mData->mCode, unit->mStatus);
        // These values extend the "Unit" record just opened: current status, first status,
        // detected flag, category. The premium flag is left out because LoadData derives it from
        // the services.
        Data::AddValue(static_cast<int>(unit->mStatusType));
        Data::AddValue(static_cast<int>(unit->mStatusBaseType));
        Data::AddValue(unit->mDetected);
        Data::AddValue(static_cast<int>(unit->mType));
    }
    // Written even when empty, for the same reason as the services.
    Data::AddData("UnitsDetached");
    // The parts off the bike now, then codes read earlier and not yet applied to a bike.
    std::vector<std::string> codes;
    // References whose part no longer exists are passed over. With A and B off the bike and B and
    // C still waiting as codes, the record becomes A, B, C.
    for (const auto& ref : mUnitsDetached)
        if (const Unit* u = ref.get(); u && u->mData) codes.push_back(u->mData->mCode);
    for (const auto& code : mUnitsDetachedCode)
        if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    for (const auto& code : codes) Data::AddValue(code);
}

// Must be called on a fresh job, since services, parts and codes are appended. Records may come in
// any order, so the first pass settles the model and the second looks up the parts in it. The
// shared colour and avatar pools are touched at the very end, so a dropped group leaves them
// unchanged.
bool Order::LoadData(const DataGroup& group) {
    // Without its kind, place or model a job cannot be rebuilt; every other record has a default.
    static const std::set<std::string> kRequired = {"Type", "Car"};
    static const std::set<std::string> kDefaulted = {"Color", "Client", "Level", "Player", "Cash",     "Price",
                                                     "Costs", "New",    "Time",  "Available", "Services", "UnitsDetached"};
    std::set<std::string> seen;
    bool colorRead = false;
    bool clientRead = false;

    // Pass 1: the job's own values.
    for (const DataItem& item : group.mItems) {
        const std::string name = item.GetName();
        seen.insert(name);
        // Services and detached parts may hold any number of values, so they have no entry in the
        // count table and are exempted by name.
        if (auto count = kCounts.find(name); count != kCounts.end()) Data::CheckCount(item, count->second);
        else if (name != "Services" && name != "UnitsDetached") Data::UnknownRecord(group, item);
        if (name == "Type") {
            int type = 0, status = 0;
            // The kind must be Client or Auction, as a job of kind None belongs to no board. The
            // place may be None, which means that the job is on its board.
            if (!ReadInt(item, 0, type) || !ReadInt(item, 1, status) || type < static_cast<int>(OrderState::Client) ||
                type > static_cast<int>(OrderState::Auction) || status < static_cast<int>(OrderStatusState::None) ||
                status > static_cast<int>(OrderStatusState::Parking)) {
                Warn("dropped a job of unknown kind or place: " + item.GetString(0) +
                                 ":" + item.GetString(1));
                return false;
            }
            mType = static_cast<OrderState>(type);
            mStatus = static_cast<OrderStatusState>(status);
        } else if (name == "Car") {
            int car = 0;
            // The range is tested before the cast, so mCar never holds a value outside the known
            // models.
            if (!ReadInt(item, 0, car) || car < 0 || car >= static_cast<int>(CarState::Count)) {
                Warn("dropped a job of unknown model: " + item.GetString(0));
                return false;
            }
            mCar = static_cast<CarState>(car);
            mCarData = CarData::Get(mCar);
            // From here on mCarData is set, which the second pass relies on without testing it.
            if (!mCarData) return false;
        } else if (name == "Color") {
            int rgb[3] = {0, 0, 0};
            bool ok = true;
            // One bad channel spoils the whole colour: 300, 0, 0 is read as white, not as a
            // clamped red.
            for (int i = 0; i < 3; ++i) ok = ok && ReadInt(item, i, rgb[i]) && rgb[i] >= 0 && rgb[i] <= 255;
            if (ok) {
                mColor = tv::Color(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f);
                colorRead = true;
            } else {
                Warn("bad colour of a job, read as white");
                mColor = tv::Color(1, 1, 1, 1);
            }
        } else if (name == "Client") {
            // Accepts 0 to 24. The flag separates a client really read from the fallback 0, which
            // must not take an avatar out of the pool.
            int client = 0;
            if (ReadInt(item, 0, client) && client >= 0 && client < kClients) {
                mClient = client;
                clientRead = true;
            } else {
                Warn("bad client \"" + item.GetString(0) + "\", read as 0");
                mClient = 0;
            }
        } else if (name == "Level") {
            mPlayerLevel = ReadAmount(item, "level");
        } else if (name == "Player") {
            mPlayerPoints = ReadAmount(item, "points");
        } else if (name == "Cash") {
            mCash = ReadAmount(item, "cash");
        } else if (name == "Price") {
            mPrice = ReadAmount(item, "price");
        } else if (name == "Costs") {
            mCosts = ReadAmount(item, "costs");
        } else if (name == "New") {
            // An unreadable flag counts as seen, so a damaged record does not show the job as new.
            if (!Data::ReadBool(item, 0, mNew)) mNew = false;
        } else if (name == "Time") {
            float time = 0;
            // Resetting the time to 0 here lets it pass the range test below, so one bad value
            // gives one warning.
            if (!ReadFloat(item, 0, time)) {
                Warn("bad bonus time \"" + item.GetString(0) + "\", read as 0");
                time = 0;
            }
            if (time < 0.0f || time > kBonusMax) {
                Warn("bonus time out of range \"" + item.GetString(0) + "\", read as 0");
                time = 0;
            }
            mTime = time;
        } else if (name == "Available") {
            int available = 0;
            if (!ReadInt(item, 0, available)) {
                Warn("bad availability \"" + item.GetString(0) + "\", read as 0");
                available = 0;
            }
            // Out of range values move to the nearer end: 1200 becomes 899 and -5 becomes 0. A job
            // left at 0 on its board expires at the next tick of its running countdown.
            if (available < 0 || available > kAvailableMax) {
                Warn("availability out of range \"" + item.GetString(0) + "\", kept inside 0.." +
                     std::to_string(kAvailableMax));
                available = std::clamp(available, 0, kAvailableMax);
            }
            mAvailableTime = available;
        }
    }
    // This has to come before the second pass, which would use a null mCarData if the model record
    // were absent.
    for (const auto& name : kRequired) {
        if (seen.count(name)) continue;
        Warn("dropped a job without its record " + name);
        return false;
    }
    for (const auto& name : kDefaulted) {
        if (seen.count(name)) continue;
        Warn("job without its record " + name + ", read as its default");
        // The other absent records leave the member's initial value in place, so a job without
        // "New" counts as new. The availability needs a call because its initial 0 would make the
        // job expire at once.
        if (name == "Color") mColor = tv::Color(1, 1, 1, 1);
        else if (name == "Available") SetAvailableTime();
    }

    // Pass 2: services and parts, which need the model.
    for (const DataItem& item : group.mItems) {
        const std::string name = item.GetName();
        if (name == "Services") {
            for (int i = 0; i < item.GetCount(); ++i) {
                const ServiceData* service = ServiceData::Get(item.GetString(i));
                if (!service) {
                    Warn("unknown service code skipped: " + item.GetString(i));
                    continue;
                }
                // A job has at most one service per category, and the first in the file wins. A
                // code listed twice is caught by the same test.
                const bool sameCategory = std::any_of(mServices.begin(), mServices.end(),
                                                      [&](const ServiceData* s) { return s->mType == service->mType; });
                if (sameCategory) {
                    Warn("second service of one group skipped: " + service->mCode);
                    continue;
                }
                mServices.push_back(service);
            }
        } else if (name == "Unit") {
            // The code is looked up in the job's own model, so a part that belongs to another
            // model is skipped while the job itself stays.
            const UnitData* row = mCarData->GetUnitCode(item.GetString(0));
            if (!row) {
                Warn("part of unknown code skipped: " + item.GetString(0));
                continue;
            }
            int condition = 0, statusType = 0, statusBase = 0, type = 0;
            // 0 and 100 are both valid. A part with a bad condition is skipped, not mended,
            // because the fallbacks for its statuses are derived from that condition.
            if (!ReadInt(item, 1, condition) || condition < 0 || condition > 100) {
                Warn("part with a bad condition skipped: " + item.GetString(0));
                continue;
            }
            auto unit = std::make_shared<OrderUnit>(row);
            unit->mStatus = condition;
            if (ReadInt(item, 2, statusType) && IsPartStatus(statusType)) {
                unit->mStatusType = static_cast<UnitStatus>(statusType);
            } else {
                Warn("bad status of part " + row->mCode + ", taken from its condition");
                unit->mStatusType = GetStatusType(condition);
            }
            // The first status can differ from the current one after a repair. If it is lost, the
            // present condition is the nearest thing left to derive it from.
            if (ReadInt(item, 3, statusBase) && IsPartStatus(statusBase)) {
                unit->mStatusBaseType = static_cast<UnitStatus>(statusBase);
            } else {
                Warn("bad first status of part " + row->mCode + ", taken from its condition");
                unit->mStatusBaseType = GetStatusType(condition);
            }
            unit->mDetected = item.GetBool(4);
            // The stored category is that of the service that damaged the part; the category of
            // its catalogue row takes its place when the value is bad.
            if (ReadInt(item, 5, type) && IsCategory(type)) {
                unit->mType = static_cast<UnitState>(type);
            } else {
                Warn("bad group of part " + row->mCode + ", taken from its row");
                unit->mType = row->mType;
            }
            mUnits.push_back(unit);
            // The number of damaged parts is not in the file. It is counted here, so skipped parts
            // are left out.
            ++mDamaged;
        } else if (name == "UnitsDetached") {
            for (int i = 0; i < item.GetCount(); ++i) {
                const std::string code = item.GetString(i);
                // The codes wait here until the bike is put on the lift; checking them now keeps
                // codes the model lacks out of that step.
                if (mCarData->GetUnitCode(code)) mUnitsDetachedCode.push_back(code);
                else Warn("detached part of unknown code skipped: " + code);
            }
        }
    }

    // Runs after the whole second pass because "Unit" records may stand before "Services". Parts
    // are matched to a premium service by category.
    for (const ServiceData* service : mServices) {
        if (!service->mChangeToPremium) continue;
        for (auto& unit : mUnits)
            if (unit->mType == service->mType) unit->mChangeToPremium = true;
    }

    // Keep new jobs from soon repeating a loaded job's colour or avatar.
    if (colorRead) CarColors::Remove(mColor);
    // Only a client that was read counts. An avatar already gone from the pool, taken by an
    // earlier job for instance, needs no action.
    if (clientRead) {
        auto it = std::find(mRandClients.begin(), mRandClients.end(), mClient);
        if (it != mRandClients.end()) mRandClients.erase(it);
    }
    return true;
}

// Each job must be in just one of the three places, or it would be written twice. The boards' jobs
// go out in the order they were added, and Load adds them back in that order.
bool Order::Save() {
    Data::Prepare();
    for (const auto& order : mList) order->SaveData();
    if (OrderLift::mOrder) OrderLift::mOrder->SaveData();
    for (const auto& order : ParkingList::mItems) order->SaveData();
    Data::AddGroup("Data");
    Data::AddData("TimeClient", mGenerateTimeClient);
    Data::AddData("TimeAuction", mGenerateTimeAuction);
    return Data::Save(kFileName);
}

void Order::Load() {
    // Without a readable file the boards keep what the clock has put on them.
    if (!Data::Load(kFileName)) return;

    // Jobs are gathered first and placed after the whole file has been read. The countdowns, in
    // contrast, are set as soon as their records are met.
    std::vector<std::shared_ptr<Order>> jobs;
    for (const DataGroup& group : Data::mGroups) {
        if (group.mName == "Order") {
            auto job = std::make_shared<Order>();
            if (job->LoadData(group)) jobs.push_back(job);
        } else if (group.mName == "Data") {
            for (const DataItem& item : group.mItems) {
                const std::string name = item.GetName();
                if (name != "TimeClient" && name != "TimeAuction") {
                    Data::UnknownRecord(group, item);
                    continue;
                }
                Data::CheckCount(item, 1);
                int value = 0;
                // Accepts 0 to 29, so 30 is read as 0. With 0 the countdown has run out at the
                // next tick that counts it down.
                if (!ReadInt(item, 0, value) || value < 0 || value > 29) {
                    Warn("bad countdown " + name + " \"" + item.GetString(0) +
                                     "\", read as 0");
                    value = 0;
                }
                (name == "TimeClient" ? mGenerateTimeClient : mGenerateTimeAuction) = value;
            }
        } else {
            Data::UnknownGroup(group);
        }
    }

    // The file says what is where: whatever the clock put on the boards before it was read goes.
    mList.clear();
    // Clearing a board leaves the job list alone, which is why the list is emptied separately.
    OrderBoard::Clear();
    AuctionBoard::Clear();
    ParkingList::Clear();
    // Besides emptying the lift, this removes a bike still standing in the workshop and stops the
    // bonus countdown.
    OrderLift::RemoveCar();

    for (const auto& job : jobs) {
        switch (job->mStatus) {
        case OrderStatusState::Parking: ParkingList::Add(job); break;
        case OrderStatusState::Workshop:
            // The lift holds one bike, so the first such job in the file gets it. A later one is
            // parked, and ParkingList::Add changes its status, so the next save stores it as
            // parked.
            if (!OrderLift::mOrder) {
                OrderLift::SetOrder(job);
            } else {
                Warn("a second job on the lift goes to the parking");
                ParkingList::Add(job);
            }
            break;
        case OrderStatusState::None:
            if (job->mType == OrderState::Client) {
                // The limit is tested before the job enters mList, so a seventh order is in
                // neither the list nor the board. An accepted job needs both calls, as Add does
                // not fill mList.
                if (static_cast<int>(OrderBoard::mItems.size()) >= OrderBoard::kMaxItems) {
                    Warn("order board full, job dropped");
                    break;
                }
                mList.push_back(job);
                OrderBoard::Add(job);
            } else {
                if (static_cast<int>(AuctionBoard::mItems.size()) >= AuctionBoard::kMaxItems) {
                    Warn("auction board full, job dropped");
                    break;
                }
                mList.push_back(job);
                AuctionBoard::Add(job);
            }
            break;
        }
    }

    // Marks the loaded auction jobs as seen and clears the auction marker.
    AuctionBoard::Hide();
    // The count covers all loaded jobs, parked ones and the one on the lift included. With a
    // single job the orders keep their new flag as read, and the new-orders marker is not cleared
    // here.
    if (jobs.size() > 1) OrderBoard::Hide();
}
