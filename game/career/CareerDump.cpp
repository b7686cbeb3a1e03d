/*
 * Builds a JSON snapshot of career progress and registers it with the engine's dump under
 * "career". CareerState reads the static state of Career, Building and Player and calls
 * BuildingState for the first two buildings. The registered lambda calls CareerState anew on each
 * run, so the result shows the state at that moment, not at registration.
 */
#include <nlohmann/json.hpp>

#include "engine/core/Dump.h"
#include "game/career/Building.h"
#include "game/career/Career.h"
#include "game/career/Licence.h"
#include "game/core/Player.h"
#include "game/minigames/Tool.h"

namespace {

// One index picks the name here, the entry of Career::GetSets and, by cast, the
// BuildingElementType, so the three orders must agree.
constexpr const char* kGroups[6] = {"Door", "Floor", "Wall", "Ceiling", "Cabinets", "Ventilation"};

// The number counts from 1, as GetSets and mWorkshopSet expect; inUse is true for the building
// whose number equals mWorkshopSet.
nlohmann::json BuildingState(const Building& b, int number) {
    nlohmann::json selected = nlohmann::json::object();
    const auto sets = Career::GetSets(number);
    nlohmann::json owned = nlohmann::json::array();
    for (int g = 0; g < 6; ++g) {
        selected[kGroups[g]] = *sets[static_cast<size_t>(g)];
        if (const auto* list = b.Group(static_cast<BuildingElementType>(g)))
            for (const auto& e : *list)
                if (e && e->mData && e->mBought) owned.push_back(e->mData->mCode);
    }
    return {{"code", b.mData ? b.mData->mCode : std::string()},
            {"mBought", b.mBought},
            {"inUse", Career::mWorkshopSet == number},
            {"selected", selected},
            {"owned", owned}};
}

nlohmann::json CareerState() {
    nlohmann::json licences = nlohmann::json::array();
    for (const auto& l : Career::mLicences)
        if (l && l->mData && l->mBought) licences.push_back(l->mData->mCode);
    nlohmann::json tools = nlohmann::json::array();
    for (const auto& t : Career::mTools)
        if (t && t->mData && t->mBought) tools.push_back(t->mData->mCode);
    nlohmann::json buildings = nlohmann::json::array();
    // Index 0 becomes building number 1 and index 1 number 2. An empty slot is skipped without
    // changing the number of the next one.
    for (size_t i = 0; i < Career::mBuildings.size() && i < 2; ++i)
        if (const Building* b = Career::mBuildings[i].get()) buildings.push_back(BuildingState(*b, static_cast<int>(i) + 1));
    return {{"licences", {{"owned", licences}}},
            {"tools", {{"owned", tools}, {"mToolboxSet", Career::mToolboxSet}, {"mVulcanizationSet", Career::mVulcanizationSet}}},
            {"mWorkshopSet", Career::mWorkshopSet},
            {"MotorToMoveUp", Building::MotorToMoveUp},
            {"buildings", buildings},
            {"rank", Career::GetWorkshopBonus()},
            {"mWorkshopBonus", Player::mWorkshopBonus},
            {"capacity", Career::GetCollectionCapacity()}};
}

} // namespace

void Career::RegisterDump() { tv::Dump::Register("career", [] { return CareerState(); }); }
