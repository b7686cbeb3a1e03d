/*
 * Works out how a job stands: the state of its parts, its condition percentage, its bonus time and
 * whether it is finished. Counts are taken afresh from mUnits on each call, while mDamaged serves
 * as the stored figure for a job that is not on the lift. Parts taken off are held as live
 * references, and KeepDetachedCodes turns them into codes before the scene destroys them, so a
 * later save can still write them.
 */
#include "game/jobs/Order.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/jobs/OrderBoard.h"
#include "game/vehicles/CarData.h"
#include "game/vehicles/ServiceData.h"
#include "game/core/Player.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelTop.h"
#include "game/workshop/PanelService.h"
#include "game/workshop/SingleCar.h"
#include "game/workshop/Unit.h"

int Order::mGenerateTimeClient = 0;
int Order::mGenerateTimeAuction = 0;
std::vector<std::shared_ptr<Order>> Order::mList;
bool Order::mService = false;

std::array<int, 6> Order::mRandCars{};
std::vector<int> Order::mRandCarsChoose;
std::vector<int> Order::mRandClients;
std::vector<const ServiceData*> Order::mRandServices;
std::vector<const ServiceData*> Order::mRandServicesGroup;
std::vector<const UnitData*> Order::mRandUnits;
std::vector<std::string> Order::mRandUnitsGroup;

std::string ToString(OrderState value) {
    switch (value) {
    case OrderState::None: return "None";
    case OrderState::Client: return "Client";
    case OrderState::Auction: return "Auction";
    }
    // Reached only by a value outside the named ones. With no default case, a compiler can warn
    // when a new enumerator is not handled.
    return "";
}

std::string ToString(OrderStatusState value) {
    switch (value) {
    case OrderStatusState::None: return "None";
    case OrderStatusState::Workshop: return "Workshop";
    case OrderStatusState::Parking: return "Parking";
    }
    return "";
}

std::string ToString(UnitStatus value) {
    switch (value) {
    case UnitStatus::None: return "None";
    case UnitStatus::Red: return "Red";
    case UnitStatus::Yellow: return "Yellow";
    case UnitStatus::Green: return "Green";
    case UnitStatus::Miss: return "Miss";
    case UnitStatus::Premium: return "Premium";
    }
    return "";
}

UnitStatus Order::GetStatusType(int condition) {
    // The missing marker is tested first, so it wins whichever range its number falls in.
    if (condition == mMissing) return UnitStatus::Miss;
    // The red bound is exclusive and the green one inclusive: with mRed below mYellow, a condition
    // equal to mRed is Yellow and one equal to mYellow is Green.
    if (condition < mRed) return UnitStatus::Red;
    if (condition >= mYellow) return UnitStatus::Green;
    return UnitStatus::Yellow;
}

void Order::UpdateBonusTime() {
    // The time runs only during a service and stops once used up. The last step may leave it
    // slightly below zero, so test for <= 0 rather than for 0.
    if (mTime <= 0 || !mService) return;
    mTime -= tv::Time::deltaTime;
    if (PanelTop* top = Interface::mPanelTop.get()) top->UpdateTime();
    if (PanelService* card = Interface::mPanelService.get()) card->UpdateTime();
}

std::string Order::GetConditionPercent() const {
    const int n = mCarData ? static_cast<int>(mCarData->mUnits.size()) : 0;
    int d = mDamaged;
    if (OrderLift::mOrder.get() == this) {
        // On the lift the parts change as the player works, so every part that is not green is
        // counted live.
        d = static_cast<int>(std::count_if(mUnits.begin(), mUnits.end(),
                                           [](const auto& u) { return u->mStatusType != UnitStatus::Green; }));
    }
    int percent = 0;
    // Multiplies before dividing to keep the integer result: 12 units with 5 damaged give 700 /
    // 12, shown as 58%. No car data, or every unit damaged, leaves 0%.
    if (d != n && n > 0) percent = std::min(100, (n - d) * 100 / n);
    return std::to_string(percent) + "%";
}

int Order::GetUnits(UnitState type) const {
    return static_cast<int>(std::count_if(mUnits.begin(), mUnits.end(), [&](const auto& u) { return u->mType == type; }));
}

// A group without units counts as finished, because all_of is true when nothing fails the test.
bool Order::CheckGroupFinished(UnitState type) const {
    return std::all_of(mUnits.begin(), mUnits.end(),
                       [&](const auto& u) { return u->mType != type || u->mStatusType == UnitStatus::Green; });
}

// Leaves out parts whose base status is missing, as GetTotal does, so the two numbers can be
// compared and can become equal.
int Order::GetDiagnosed() const {
    return static_cast<int>(std::count_if(mUnits.begin(), mUnits.end(), [](const auto& u) {
        return u->mDetected && u->mStatusBaseType != UnitStatus::Miss;
    }));
}

int Order::GetTotal() const {
    return static_cast<int>(
        std::count_if(mUnits.begin(), mUnits.end(), [](const auto& u) { return u->mStatusBaseType != UnitStatus::Miss; }));
}

bool Order::IsPremium() const { return IsPremium(mServices); }

std::shared_ptr<OrderUnit> Order::GetOrderUnit(const UnitData* data) const {
    if (!data) return nullptr;
    // Matches by name rather than by pointer and returns the first match, or null when the job has
    // no such unit.
    for (const auto& unit : mUnits)
        if (unit->mData && unit->mData->mName == data->mName) return unit;
    return nullptr;
}

bool Order::IsPremium(const std::vector<const ServiceData*>& services) { return GetPremium(services) != nullptr; }

const ServiceData* Order::GetPremium(const std::vector<const ServiceData*>& services) {
    // The first premium service in list order wins. Entries are read without a null check, so the
    // list must hold none.
    for (const ServiceData* service : services)
        if (service->mChangeToPremium) return service;
    return nullptr;
}

void Order::Check(const std::string& name, const std::vector<std::shared_ptr<OrderUnit>>& list, int level) {
    // Every unit in the list needs its data here. The count is joined straight to the name, so the
    // name must bring its own separator.
    const auto count = std::count_if(list.begin(), list.end(), [&](const auto& u) { return u->mData->mLevel <= level; });
    tv::Log::Info(name + std::to_string(count));
}

// Needs both halves: every job unit green and every car unit attached. An empty unit list passes
// the first half, but without a car the job is never finished.
bool Order::CheckFinished() const {
    bool green = true;
    for (const auto& u : mUnits)
        if (u && u->mStatusType != UnitStatus::Green) green = false;
    bool attached = true;
    if (SingleCar* car = Player::mCar.get()) {
        for (const auto& ref : car->mUnits)
            if (Unit* u = ref.get(); u && !u->mAttached) attached = false;
    } else {
        attached = false;
    }
    return green && attached;
}

void Order::AddDetached(Unit* unit) {
    if (!unit) return;
    for (const auto& r : mUnitsDetached)
        if (r.get() == unit) return;
    mUnitsDetached.emplace_back(unit);
}

// Merges live parts with codes kept earlier: live A and B with stored B and C give A, B, C. Parts
// already destroyed read as null and are skipped, so this must run while the scene's parts still
// exist.
void Order::KeepDetachedCodes() {
    std::vector<std::string> codes;
    for (const auto& ref : mUnitsDetached)
        if (const Unit* u = ref.get(); u && u->mData) codes.push_back(u->mData->mCode);
    // Codes without a live part are kept; dropping them would lose those parts from the next save.
    for (const auto& code : mUnitsDetachedCode)
        if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    mUnitsDetachedCode = std::move(codes);
}

void Order::RemoveDetached(Unit* unit) {
    // Also clears out references to destroyed parts, so a null unit removes just those. The order
    // of the remaining parts does not change.
    mUnitsDetached.erase(std::remove_if(mUnitsDetached.begin(), mUnitsDetached.end(),
                                        [unit](const tv::Ref<Unit>& r) { return !r.get() || r.get() == unit; }),
                         mUnitsDetached.end());
}
