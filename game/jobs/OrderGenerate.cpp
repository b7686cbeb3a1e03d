// Random generation of client jobs and auction jobs. The draws follow a fixed order, so a seeded
// run gives the same jobs every time.
#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/career/Career.h"
#include "game/career/Licence.h"
#include "game/career/LicenceData.h"
#include "game/core/Player.h"
#include "game/jobs/Order.h"
#include "game/vehicles/CarColors.h"
#include "game/vehicles/CarData.h"
#include "game/vehicles/ServiceData.h"

namespace {

// An entry of a list, drawn uniformly by position.
template <class T>
std::size_t DrawIndex(const std::vector<T>& list) {
    // Range leaves out its upper bound, so a list of 4 gives 0..3. The list must not be empty:
    // there is no valid index to return then.
    return static_cast<std::size_t>(tv::Random::Range(0, static_cast<int>(list.size())));
}

// A whole number from a to b, both ends included; a when the range is empty.
int DrawWhole(int a, int b) { return tv::Random::Range(a, b + 1); }

// A model's rows that a service can pick, in table order, with their tags as a bit set.
struct CandidateRow {
    // Points into the model's mUnits, so it holds only while that container keeps its elements in
    // place.
    const UnitData* row;
    int level;
    bool rare;
    uint64_t tags[2];

    // The set covers codes 0..127 in two 64-bit words: 'A' is 65, so it sits in word 1 at bit 1. A
    // code of 128 or more is never stored and always answers false.
    bool HasTag(char tag) const {
        const auto bit = static_cast<unsigned char>(tag);
        return bit < 128 && (tags[bit / 64] >> (bit % 64) & 1u);
    }
};

// Builds the list once per car type and reuses it while the same CarData object is passed; another
// address for that type rebuilds it. Changes made inside a CarData after its first use are not
// noticed, and the returned reference changes contents on a rebuild.
const std::vector<CandidateRow>& CandidateRows(const CarData& car) {
    static std::array<std::vector<CandidateRow>, 6> cache;
    static std::array<const CarData*, 6> cached{};
    const auto index = static_cast<std::size_t>(car.mType);
    static const std::vector<CandidateRow> none;
    // A negative type turns into a huge index in the cast, so this one test covers both ends and
    // hands back the shared empty list.
    if (index >= cache.size()) return none;
    if (cached[index] != &car) {
        cache[index].clear();
        for (const auto& unit : car.mUnits) {
            // Part rows are not candidates of their own; SetServiceUnits reaches them through the
            // mPremiums of their Base row.
            if (unit.mPremium == PremiumState::Part) continue;
            CandidateRow entry{&unit, unit.mLevel, unit.mNotVeryOften, {0, 0}};
            for (char c : unit.mServices) {
                const auto bit = static_cast<unsigned char>(c);
                if (bit < 128) entry.tags[bit / 64] |= uint64_t{1} << (bit % 64);
            }
            cache[index].push_back(entry);
        }
        cached[index] = &car;
    }
    return cache[index];
}

void RefreshNewMarkers() {
    if (Player::onSetNewTop) Player::onSetNewTop();
}

// An auction bike's price: the bike's price less its missing parts, times a draw of 0.8..1.1,
// down to tens; never below 10.
int AuctionPrice(const Order& order) {
    // Needs the job's units to be in place, since only units with the missing status lower the
    // price. With a bike at 1000, missing parts worth 250 and a draw of 0.9, about 675 comes out
    // and is cut to 670. Parts worth more than the bike give a negative figure, which ends as 10.
    int missing = 0;
    for (const auto& unit : order.mUnits)
        if (unit->mStatus == Order::mMissing) missing += unit->mData->mPrice;
    const float f = tv::Random::Range(0.8f, 1.1f);
    const int carPrice = order.mCarData ? order.mCarData->mPrice : 0;
    const int x = static_cast<int>(f * static_cast<float>(carPrice - missing));
    const int price = x / 10 * 10;
    return price < 1 ? 10 : price;
}

} // namespace

// The steps depend on each other: GetCar counts jobs of mType, GetServices needs the car and its
// data, and the price and the time are worked out from the units GetServices made. Cash, points,
// time and units are added to and not reset, so call it on a fresh job.
std::shared_ptr<Order> Order::Generate(OrderState type) {
    auto self = weak_from_this().lock();
    if (!self) {
        tv::Log::Error("Order::Generate needs a job held by a shared pointer");
        return nullptr;
    }
    mType = type;
    mCar = GetCar();
    mCarData = CarData::Get(mCar);
    mColor = CarColors::Get();
    GetServices();
    if (mType == OrderState::Client) {
        Player::mNewOrders = true;
        mClient = GetClient(mCarData ? mCarData->mTypeName : std::string());
    } else {
        Player::mNewAuctions = true;
        mPrice = AuctionPrice(*this);
    }
    mAvailableTime = DrawWhole(600, 899);
    SetLevelAndDetachedTime();
    // Listed only now, so GetCar did not count this job among the open ones.
    mList.push_back(self);
    RefreshNewMarkers();
    return self;
}

// Builds a fixed job: the car, colour, client and level are set by hand, and only the wheel's
// condition is drawn. Type and car data must be set before GetServicesTutorial, which reads the
// data and, through SetServiceRed, doubles the points for a client job.
std::shared_ptr<Order> Order::GenerateTutorial() {
    auto self = weak_from_this().lock();
    if (!self) {
        tv::Log::Error("Order::GenerateTutorial needs a job held by a shared pointer");
        return nullptr;
    }
    mCar = CarState::C_1;
    mCarData = CarData::Get(mCar);
    mColor = CarColors::kTutorialColor;
    mClient = 11;
    mType = OrderState::Client;
    GetServicesTutorial();
    mTime = 0;
    mAvailableTime = 0;
    mPlayerLevel = 1;
    mList.push_back(self);
    Player::mNewOrders = true;
    RefreshNewMarkers();
    return self;
}

// Runs the same steps as Generate for a given car, skipping GetCar and its draw. It leaves the
// new-job flags and the marker callback alone.
std::shared_ptr<Order> Order::GenerateTest(CarState car, OrderState type) {
    auto self = weak_from_this().lock();
    if (!self) {
        tv::Log::Error("Order::GenerateTest needs a job held by a shared pointer");
        return nullptr;
    }
    mType = type;
    mCar = car;
    mCarData = CarData::Get(mCar);
    mColor = CarColors::Get();
    GetServices();
    if (mType == OrderState::Client) {
        mClient = GetClient(mCarData ? mCarData->mTypeName : std::string());
    } else {
        mPrice = AuctionPrice(*this);
    }
    mAvailableTime = DrawWhole(600, 899);
    SetLevelAndDetachedTime();
    mList.push_back(self);
    return self;
}

void Order::SetAvailableTime() { mAvailableTime = DrawWhole(600, 899); }

// Draws before looking at the type, so either kind uses exactly one draw. The result, 20..29, goes
// to that kind's own field.
void Order::GenerateTime(OrderState type) {
    const int time = DrawWhole(20, 29);
    if (type == OrderState::Client) mGenerateTimeClient = time;
    else mGenerateTimeAuction = time;
}

// Takes clients out of a bag, so a number drawn from it cannot come up again before SetClients
// refills it. A type name containing 6 or 2 gets one of clients 1..4 instead and takes nothing
// from the bag.
int Order::GetClient(const std::string& typ) {
    SetClients();
    if (typ.find('6') != std::string::npos || typ.find('2') != std::string::npos) return DrawWhole(1, 4);
    const std::size_t index = DrawIndex(mRandClients);
    const int client = mRandClients[index];
    mRandClients.erase(mRandClients.begin() + static_cast<std::ptrdiff_t>(index));
    return client;
}

// Refills only an empty bag, with 6 up to kClients - 1. Numbers 1..4 stay out because GetClient
// draws them directly, and 11 is also the tutorial's client.
void Order::SetClients() {
    if (!mRandClients.empty()) return;
    for (int i = 6; i < kClients; ++i) mRandClients.push_back(i);
}

// Prefers a car with no open job of this type, drawn evenly among those. If every licensed car has
// one, the car with the fewest jobs wins and a tie goes to the lower index: counts 2, 1, -1, 1, 3,
// -1 give index 1.
CarState Order::GetCar() {
    mRandCarsChoose.clear();
    mRandCars.fill(0);
    for (const auto& order : mList) {
        const int car = static_cast<int>(order->mCar);
        if (order->mType == mType && car >= 0 && car < 6) mRandCars[static_cast<std::size_t>(car)] += 1;
    }
    for (const auto& licence : LicenceData::mList) {
        const int car = static_cast<int>(licence->mCar);
        if (car < 0 || car >= 6) continue;
        auto owned = Career::GetLicence(licence->mType);
        // Overwrites the count with -1, which bars the car from both choices below. This has to
        // follow the counting loop, or an open job would raise -1 back to 0 and make the car
        // eligible.
        if (!owned || !owned->mBought) mRandCars[static_cast<std::size_t>(car)] = -1;
    }
    for (int car = 0; car < 6; ++car)
        if (mRandCars[static_cast<std::size_t>(car)] == 0) mRandCarsChoose.push_back(car);
    if (!mRandCarsChoose.empty()) return static_cast<CarState>(mRandCarsChoose[DrawIndex(mRandCarsChoose)]);

    int best = -1;
    for (int car = 0; car < 6; ++car) {
        const int open = mRandCars[static_cast<std::size_t>(car)];
        if (open < 0) continue;
        if (best < 0 || open < mRandCars[static_cast<std::size_t>(best)]) best = car;
    }
    // With no licensed car at all the first car is used, so a job can still be made.
    return best < 0 ? CarState::C_1 : static_cast<CarState>(best);
}

// Each of the six groups offers at most one service to the pool, and then services are drawn from
// the pool without replacement. The order of the groups and of the draws is part of the seeded
// sequence.
void Order::GetServices() {
    mServices.clear();
    mRandServices.clear();
    GetServices(ServiceData::mEngine);
    GetServices(ServiceData::mWheel);
    GetServices(ServiceData::mChassis);
    GetServices(ServiceData::mWindow);
    GetServices(ServiceData::mLight);
    GetServices(ServiceData::mDashboard);

    // Drawn once for the whole job: at 0.4 or below the rare rows are open to all its services,
    // otherwise to none.
    const float r = tv::Random::Range(0.0f, 1.0f);
    // The upper end is one more than the pool holds. With 6 services n is 2..7, and 7 just means
    // all of them, because the loop also stops at an empty pool.
    int n = DrawWhole(2, static_cast<int>(mRandServices.size()) + 1);
    while (n > 0 && !mRandServices.empty()) {
        const std::size_t index = DrawIndex(mRandServices);
        const ServiceData* service = mRandServices[index];
        mRandServices.erase(mRandServices.begin() + static_cast<std::ptrdiff_t>(index));

        mRandUnits.clear();
        if (mCarData) {
            const int level = Player::mLevel;
            const bool rareToo = r <= 0.4f;
            for (const auto& candidate : CandidateRows(*mCarData)) {
                if (level < candidate.level || !candidate.HasTag(service->mTag)) continue;
                if (candidate.rare && !rareToo) continue;
                mRandUnits.push_back(candidate.row);
            }
        }
        // A service without a matching row is dropped and n stays as it was, so another service
        // can take its place.
        if (mRandUnits.empty()) continue;

        // At most 4 picks, and one fewer than the candidates when there are 2 to 5 of them: 3 rows
        // give 1..2. A single row makes the range empty, and DrawWhole then returns 1.
        const int count = DrawWhole(1, std::min(static_cast<int>(mRandUnits.size()), 5) - 1);
        SetServiceUnits(mRandUnits, count, service);
        mServices.push_back(service);
        --n;
    }
}

// Adds one service of the group to the pool, or none if no service is open. A level of 0, also
// used for a car beyond the table, means the service is not offered for that car.
void Order::GetServices(const std::deque<ServiceData>& group) {
    mRandServicesGroup.clear();
    const auto car = static_cast<std::size_t>(mCar);
    for (const auto& service : group) {
        const int level = car < service.mLevel.size() ? service.mLevel[car] : 0;
        if (level > 0 && level <= Player::mLevel) mRandServicesGroup.push_back(&service);
    }
    if (mType == OrderState::Auction)
        std::erase_if(mRandServicesGroup, [](const ServiceData* s) { return s->mChangeToPremium; });

    if (IsPremium(mRandServicesGroup)) {
        // One draw in three goes to GetPremium; the other two pick evenly from the whole group.
        if (DrawWhole(0, 2) == 0) mRandServices.push_back(GetPremium(mRandServicesGroup));
        else mRandServices.push_back(mRandServicesGroup[DrawIndex(mRandServicesGroup)]);
    } else if (!mRandServicesGroup.empty()) {
        mRandServices.push_back(mRandServicesGroup[DrawIndex(mRandServicesGroup)]);
    }
}

// Works directly on the caller's list and shrinks it as rows are used, which is why GetServices
// refills mRandUnits for each service.
void Order::SetServiceUnits(std::vector<const UnitData*>& units, int count, const ServiceData* data) {
    mRandUnitsGroup.clear();
    for (const UnitData* unit : units) {
        if (!unit->mRepairGroup) continue;
        if (std::find(mRandUnitsGroup.begin(), mRandUnitsGroup.end(), *unit->mRepairGroup) == mRandUnitsGroup.end())
            mRandUnitsGroup.push_back(*unit->mRepairGroup);
    }
    // A service touches at most one repair group among its candidates. Rows without a group stay
    // in.
    if (mRandUnitsGroup.size() >= 2) {
        const std::string kept = mRandUnitsGroup[DrawIndex(mRandUnitsGroup)];
        std::erase_if(units, [&](const UnitData* u) { return u->mRepairGroup && *u->mRepairGroup != kept; });
    }

    // A Part row is not in the list, so its Base is removed in its place; otherwise a later pick
    // could choose the same base again.
    auto removeCandidate = [&](const UnitData* row) {
        const UnitData* target = row->mPremium == PremiumState::Part ? row->mPremiumBase : row;
        auto it = std::find(units.begin(), units.end(), target);
        if (it != units.end()) units.erase(it);
    };

    for (int i = 0; i < count && !units.empty(); ++i) {
        const UnitData* unit = units[DrawIndex(units)];
        // A Base row is swapped for one of its premium parts half the time. The 0..9 draw comes
        // before the test for an empty mPremiums, so moving that test forward would shift every
        // later draw of a seeded run.
        if (!data->mChangeToPremium && unit->mPremium == PremiumState::Base && DrawWhole(0, 9) >= 5 &&
            !unit->mPremiums.empty())
            unit = unit->mPremiums[DrawIndex(unit->mPremiums)];

        if (unit->mRepairGroup && mCarData) {
            const std::string group = *unit->mRepairGroup;
            // A group is damaged as a whole, so one pick may add several units. The search covers
            // all rows of the car and not just the candidates, so level and tag do not limit the
            // rest of the group.
            for (const auto& row : mCarData->mUnits) {
                if (!row.mRepairGroup || *row.mRepairGroup != group) continue;
                SetService(&row, data);
                removeCandidate(&row);
            }
        } else {
            SetService(unit, data);
            removeCandidate(unit);
        }
    }
}

void Order::SetService(const UnitData* unit, const ServiceData* data) {
    ++mDamaged;
    auto entry = std::make_shared<OrderUnit>(unit);
    if (data->mChangeToPremium) {
        SetServiceRed(entry, data);
        return;
    }
    switch (unit->mType) {
    case UnitState::Dashboard: SetServiceYellow(entry, data); break;
    case UnitState::Window: SetServiceRed(entry, data); break;
    default: {
        // A client job draws 0..2: 1 is yellow, 0 and 2 are red, and nothing is missing. Other
        // jobs draw 0..4: 1 is yellow, 0 and 2 are red, 3 and 4 are missing.
        const int draw = DrawWhole(0, mType == OrderState::Client ? 2 : 4);
        if (draw == 1) SetServiceYellow(entry, data);
        else if (draw >= 3) SetServiceMissing(entry, data);
        else SetServiceRed(entry, data);
        break;
    }
    }
}

void Order::SetServiceRed(const std::shared_ptr<OrderUnit>& unit, const ServiceData* data) {
    unit->mType = data->mType;
    unit->mStatus = DrawWhole(1, mRed - 1);
    unit->mStatusType = UnitStatus::Red;
    unit->mStatusBaseType = UnitStatus::Red;
    const int points = unit->mData->mPoints;
    const int price = unit->mData->mPrice;
    mPlayerPoints += mType == OrderState::Client ? 2 * points : points;
    // Multiplies before dividing to lose less to whole-number division: a price of 55 adds 16 for
    // a premium change, or 5 for a plain repair.
    mCash += data->mChangeToPremium ? 3 * price / 10 : price / 10;
    unit->mChangeToPremium = data->mChangeToPremium;
    mUnits.push_back(unit);
}

void Order::SetServiceYellow(const std::shared_ptr<OrderUnit>& unit, const ServiceData* data) {
    unit->mType = data->mType;
    // Starts where the red range ends, so the two statuses never overlap. Yellow pays a client job
    // triple points and a fifth of the part's price.
    unit->mStatus = DrawWhole(mRed, mYellow - 1);
    unit->mStatusType = UnitStatus::Yellow;
    unit->mStatusBaseType = UnitStatus::Yellow;
    const int points = unit->mData->mPoints;
    mPlayerPoints += mType == OrderState::Client ? 3 * points : points;
    mCash += unit->mData->mPrice / 5;
    mUnits.push_back(unit);
}

void Order::SetServiceMissing(const std::shared_ptr<OrderUnit>& unit, const ServiceData* data) {
    unit->mType = data->mType;
    unit->mStatus = mMissing;
    unit->mStatusType = UnitStatus::Miss;
    unit->mStatusBaseType = UnitStatus::Miss;
    const int points = unit->mData->mPoints;
    const int price = unit->mData->mPrice;
    mPlayerPoints += mType == OrderState::Client ? 2 * points : points;
    // The full price plus a tenth, so a part of 250 adds 275. AuctionPrice later finds these units
    // by their mMissing status.
    mCash += price + price / 10;
    mUnits.push_back(unit);
}

// Must run after the units are chosen. The job's level rises to that of its highest unit, and
// client jobs also collect time: a yellow unit with 3 detached entries adds 20 + 15 + 20 = 55.
void Order::SetLevelAndDetachedTime() {
    for (const auto& unit : mUnits) {
        mPlayerLevel = std::max(mPlayerLevel, unit->mData->mLevel);
        if (mType != OrderState::Client) continue;
        mTime += 20.0f + 5.0f * static_cast<float>(unit->mData->mDetached.size());
        if (unit->mStatusBaseType == UnitStatus::Yellow) mTime += 20.0f;
    }
}

void Order::GetServicesTutorial() {
    if (ServiceData::mWheel.empty() || !mCarData) {
        tv::Log::Warning("Tutorial job without its wheel service");
        return;
    }
    const ServiceData* service = &ServiceData::mWheel.front();
    for (const auto& unit : mCarData->mUnits) {
        // Takes the first matching row and goes straight to SetServiceRed, so the kind of damage
        // is fixed and not drawn as in SetService.
        if (unit.mName.find("Kolo") == std::string::npos) continue;
        SetServiceRed(std::make_shared<OrderUnit>(&unit), service);
        break;
    }
    mServices.push_back(service);
}
