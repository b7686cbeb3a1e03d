#include <nlohmann/json.hpp>

#include "engine/core/Dump.h"
#include "game/core/Player.h"
#include "game/jobs/Order.h"
#include "game/jobs/OrderBoard.h"
#include "game/vehicles/UnitData.h"
#include "game/workshop/PanelDetached.h"
#include "game/workshop/RegisterWorkshop.h"
#include "game/workshop/SingleCar.h"
#include "game/workshop/Unit.h"
#include "game/workshop/UnitRepair.h"

namespace {

std::string PartState(const Unit& u) {
    if (u.mDetachingAttaching) return u.mAttached ? "attaching" : "detaching";
    if (!u.mAttached) return u.IsMissing() ? "missing" : "detached";
    return "attached";
}

std::string Condition(const Unit& u) {
    if (!u.mOrderUnit) return "whole";
    switch (u.mOrderUnit->mStatusType) {
        case UnitStatus::Green:
            return u.mOrderUnit->mStatusBaseType == UnitStatus::Green ? "whole"
                   : u.mOrderUnit->mChangeToPremium                  ? "replaced"
                                                                     : "repaired";
        case UnitStatus::Miss: return "missing";
        default: return "damaged";
    }
}

nlohmann::json Vec(const tv::Vec3& v) { return {v.x, v.y, v.z}; }

nlohmann::json Bike() {
    SingleCar* car = Player::mCar.get();
    if (!car) return nullptr;
    nlohmann::json parts = nlohmann::json::array();
    for (const auto& ref : car->mUnits) {
        const Unit* u = ref.get();
        if (!u) continue;
        tv::SceneObject* o = u->gameObject();
        parts.push_back({{"name", o->name},
                         {"code", u->mData ? u->mData->mCode : std::string()},
                         {"group", o->parent() ? o->parent()->name : std::string()},
                         {"path", o->Path()},
                         {"state", PartState(*u)},
                         {"condition", Condition(*u)},
                         {"status", u->mOrderUnit ? u->mOrderUnit->mStatus : 100},
                         {"visible", o->activeInHierarchy()},
                         {"selected", u->mSelected},
                         {"canBeDetached", u->mCanBeDetached},
                         {"canBeAttached", u->mCanBeAttached},
                         {"position", Vec(o->transform().position())}});
    }
    const Order* order = car->mOrder.get();
    return {{"model", car->gameObject()->name},
            {"color", order ? nlohmann::json{order->mColor.r, order->mColor.g, order->mColor.b, order->mColor.a}
                            : nlohmann::json()},
            {"service", car->enabled()},
            {"selectedGroup", car->mSelectedGroup ? car->mSelectedGroup->name : std::string()},
            {"selectedUnit", car->mSelectedUnit ? car->mSelectedUnit->gameObject()->name : std::string()},
            {"zoom", car->mZoom},
            {"parts", parts}};
}

nlohmann::json WorkshopState() {
    nlohmann::json detached = nlohmann::json::array();
    for (const auto& ref : PanelDetached::mUnits)
        if (const Unit* u = ref.get()) detached.push_back(u->gameObject()->name);
    nlohmann::json bench = nullptr;
    if (UnitRepair* b = UnitRepair::mBody.get()) {
        bench = {{"open", b->enabled()},
                 {"part", b->mUnit ? b->mUnit->gameObject()->name : std::string()},
                 {"mode", b->mRepairType == 1 ? "tap" : "rub"},
                 {"status", b->mUnitStatus}};
    }
    nlohmann::json parking = nlohmann::json::array();
    for (const auto& job : ParkingList::mItems)
        if (job) parking.push_back(ToString(job->mCar));
    return {{"bike", Bike()}, {"detached", detached}, {"bench", bench}, {"parking", parking}};
}

}  // namespace

void RegisterWorkshopDump() { tv::Dump::Register("workshop", [] { return WorkshopState(); }); }
