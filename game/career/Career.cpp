/*
 * Keeps what the player owns and what is in use, stores both in Career.dat, and derives the
 * workshop rank and the collection capacity from them. Init makes the records from the data
 * tables; Load only changes flags and selections on records that exist, so Init has to come first.
 * After reading, Load drops selections of things not owned, assembles the scene and then brings
 * rank, tools and capacity in line. Rank and capacity are recomputed from the ownership flags and
 * are not read from the file.
 */
#include "game/career/Career.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "game/career/Achievement.h"
#include "game/career/Building.h"
#include "game/career/Licence.h"
#include "game/core/Data.h"
#include "game/core/Player.h"
#include "game/jobs/PrivateGarageData.h"
#include "game/minigames/Tool.h"

std::vector<std::shared_ptr<Licence>> Career::mLicences;
std::vector<std::shared_ptr<Tool>> Career::mTools;
std::vector<std::shared_ptr<Building>> Career::mBuildings;
// All selections count from 1: a 1 means the first building, variant 0 of a group or the tool with
// index 0.
int Career::mWorkshopSet = 1;
int Career::mDoorSetW1 = 1;
int Career::mFloorSetW1 = 1;
int Career::mWallSetW1 = 1;
int Career::mCeilingSetW1 = 1;
int Career::mCabinetsSetW1 = 1;
int Career::mVentilationSetW1 = 1;
int Career::mDoorSetW2 = 1;
int Career::mFloorSetW2 = 1;
int Career::mWallSetW2 = 1;
int Career::mCeilingSetW2 = 1;
int Career::mCabinetsSetW2 = 1;
int Career::mVentilationSetW2 = 1;
int Career::mToolboxSet = 1;
int Career::mVulcanizationSet = 1;

namespace {

// The order follows BuildingElementType and GetSets, because reading, saving and checking all turn
// a position here into a group.
constexpr const char* kGroupRecords[6] = {"Doors", "Floors", "Walls", "Ceilings", "Cabinets", "Ventilations"};

// A selection read from the file: 1..max, anything else logged and read as 1.
int ReadSet(const DataItem& item, int index, int max) {
    // max is 2 for the building and 3 for variants and tool sets. A stored 4 for a door is logged,
    // marks the data as damaged and becomes 1. The position in the log message counts from 1.
    const int v = item.GetInt(index);
    if (v >= 1 && v <= max) return v;
    tv::Log::Warning("Career.dat: bad " + item.GetName() + " value " + std::to_string(index + 1) + " \"" +
                     item.GetString(index) + "\", 1 taken");
    Data::MarkDamaged();
    return 1;
}

// A bought flag: "1" or "0", else dropped. The file lists what was bought, so a "0" takes away
// nothing the registry owns already (a free variant, or a purchase not yet saved).
void ReadBought(const DataItem& item, int index, bool& bought) {
    bool v = false;
    if (Data::ReadBool(item, index, v)) bought = bought || v;
}

// One record per thing bought, named by its code.
template <class Find>
void ReadOwned(const DataGroup& group, Find find) {
    // Adds nothing to the lists: a code that find does not know is reported as an unknown record.
    for (const auto& item : group.mItems) {
        if (auto owned = find(item.GetName())) {
            Data::CheckCount(item, 1);
            ReadBought(item, 0, owned->mBought);
        } else {
            Data::UnknownRecord(group, item);
        }
    }
}

void ReadBuilding(const DataGroup& group, int building) {
    const auto b = static_cast<size_t>(building - 1);
    // Null if the list is too short. The Set line is read even then, as the selections live in
    // Career and not in the building's record.
    Building* record = b < Career::mBuildings.size() ? Career::mBuildings[b].get() : nullptr;
    for (const auto& item : group.mItems) {
        const std::string name = item.GetName();
        if (name == "Set") {
            Data::CheckCount(item, 6);
            // The pointers come in the order in which Save writes the six values, door to
            // ventilation.
            const auto sets = Career::GetSets(building);
            for (int i = 0; i < 6; ++i) *sets[static_cast<size_t>(i)] = ReadSet(item, i, 3);
            continue;
        }
        if (name == "Bought") {
            Data::CheckCount(item, 1);
            if (record) ReadBought(item, 0, record->mBought);
            continue;
        }
        // The position of the name is the group: Walls is at 2, which is
        // BuildingElementType::Wall.
        const auto* known = std::find(std::begin(kGroupRecords), std::end(kGroupRecords), name);
        if (known == std::end(kGroupRecords)) {
            Data::UnknownRecord(group, item);
            continue;
        }
        Data::CheckCount(item, 3);
        if (!record) continue;
        const auto* list = record->Group(static_cast<BuildingElementType>(known - std::begin(kGroupRecords)));
        // Bounded by the record's list as well as by the three flags in the file; a missing list
        // reads nothing.
        for (size_t i = 0; list && i < list->size() && i < 3; ++i)
            if ((*list)[i]) ReadBought(item, static_cast<int>(i), (*list)[i]->mBought);
    }
}

// Treats a missing list, position or variant as not bought, so callers can pass an index they have
// not checked.
bool Bought(const std::vector<std::shared_ptr<BuildingElement>>* list, size_t i) {
    return list && i < list->size() && (*list)[i] && (*list)[i]->mBought;
}

} // namespace

// The three data tables must be filled before this runs. An empty table leaves its list empty, and
// a later call then tries again.
void Career::Init() {
    if (mLicences.empty())
        for (const auto& row : LicenceData::mList) mLicences.push_back(std::make_shared<Licence>(row));
    if (mTools.empty())
        for (const auto& row : ToolData::mList) mTools.push_back(std::make_shared<Tool>(row));
    if (mBuildings.empty())
        for (const auto& row : BuildingData::mList) mBuildings.push_back(std::make_shared<Building>(row));
}

// The lists are cleared first because Init skips a list that has entries; the purchases go with
// the old records. Whoever still holds a shared_ptr to an old record, such as a building card,
// keeps that one until it is given the new one.
void Career::Reset() {
    mLicences.clear();
    mTools.clear();
    mBuildings.clear();
    Init();
    mWorkshopSet = mToolboxSet = mVulcanizationSet = 1;
    for (int b = 1; b <= 2; ++b)
        for (int* set : GetSets(b)) *set = 1;
}

std::shared_ptr<Licence> Career::GetLicence(LicenceState type) {
    for (const auto& l : mLicences)
        if (l->mData && l->mData->mType == type) return l;
    return nullptr;
}

std::shared_ptr<Licence> Career::GetLicence(const std::string& code) {
    for (const auto& l : mLicences)
        if (l->mData && l->mData->mCode == code) return l;
    return nullptr;
}

// The first licence for the car decides; a car without a licence row counts as not bought.
bool Career::CheckLicenceBought(CarState car) {
    for (const auto& l : mLicences)
        if (l->mData && l->mData->mCar == car) return l->mBought;
    return false;
}

// index counts from 0, unlike mToolboxSet and mVulcanizationSet, so a set number has to be lowered
// by one first.
std::shared_ptr<Tool> Career::GetTool(ToolType type, int index) {
    for (const auto& t : mTools)
        if (t->mData && t->mData->mType == type && t->mData->mIndex == index) return t;
    return nullptr;
}

std::shared_ptr<Tool> Career::GetTool(const std::string& code) {
    for (const auto& t : mTools)
        if (t->mData && t->mData->mCode == code) return t;
    return nullptr;
}

std::shared_ptr<Building> Career::GetBuilding(BuildingType type) {
    for (const auto& b : mBuildings)
        if (b && b->mData && b->mData->mType == type) return b;
    return nullptr;
}

// The pointers lead to the static fields themselves, so writing through one changes the selection.
// With a number other than 1 or 2 they must not be dereferenced.
std::array<int*, 6> Career::GetSets(int building) {
    if (building == 1)
        return {&mDoorSetW1, &mFloorSetW1, &mWallSetW1, &mCeilingSetW1, &mCabinetsSetW1, &mVentilationSetW1};
    if (building == 2)
        return {&mDoorSetW2, &mFloorSetW2, &mWallSetW2, &mCeilingSetW2, &mCabinetsSetW2, &mVentilationSetW2};
    return {};
}

namespace {

// Paid variants (1 and 2) bought in every group of every building.
int PaidVariantsBought() {
    // Variant 0 is left out because it is free. Both buildings count, whichever is in use, so the
    // highest result is 2 * 6 * 2 = 24.
    int count = 0;
    for (const auto& b : Career::mBuildings) {
        if (!b) continue;
        for (int g = 0; g < 6; ++g)
            count += Bought(b->Group(static_cast<BuildingElementType>(g)), 1) +
                     Bought(b->Group(static_cast<BuildingElementType>(g)), 2);
    }
    return count;
}

// Position 1 is Building2, by the order of the building table.
bool SecondBuildingBought() { return Career::mBuildings.size() > 1 && Career::mBuildings[1] && Career::mBuildings[1]->mBought; }

// A selection of something not owned reads as the default, 1 (the file counts as damaged).
void CheckSelected(int& set, bool owned, const std::string& what) {
    // 1 passes without a look at ownership, being the value to fall back on.
    if (set == 1 || owned) return;
    tv::Log::Warning("Career.dat: " + what + " " + std::to_string(set) + " selected but not owned, 1 taken");
    Data::MarkDamaged();
    set = 1;
}

bool ToolBought(ToolType type, int set) {
    // Set 2 is the tool with index 1.
    const auto tool = Career::GetTool(type, set - 1);
    return tool && tool->mBought;
}

// Has to run after all groups are read: Save writes the Workshop group first, so a selection
// stands in the file ahead of the flags that show it is owned.
void CheckSelections() {
    CheckSelected(Career::mWorkshopSet, SecondBuildingBought(), "building");
    for (int b = 1; b <= 2; ++b) {
        const auto index = static_cast<size_t>(b - 1);
        const Building* building = index < Career::mBuildings.size() ? Career::mBuildings[index].get() : nullptr;
        const auto sets = Career::GetSets(b);
        for (int g = 0; g < 6; ++g) {
            int& set = *sets[static_cast<size_t>(g)];
            const auto* list = building ? building->Group(static_cast<BuildingElementType>(g)) : nullptr;
            // Selection 3 asks for variant 2, so the number is lowered by one for the lookup.
            CheckSelected(set, Bought(list, static_cast<size_t>(set - 1)),
                          "W" + std::to_string(b) + " " + kGroupRecords[g]);
        }
    }
    CheckSelected(Career::mToolboxSet, ToolBought(ToolType::Toolbox, Career::mToolboxSet), "toolbox");
    CheckSelected(Career::mVulcanizationSet, ToolBought(ToolType::Vulcanization, Career::mVulcanizationSet),
                  "vulcanization set");
}

} // namespace

// Two paid variants and the second building give 2 * 3 + 28 = 34.
int Career::GetWorkshopBonus() {
    return PaidVariantsBought() * Building::mElementRank + (SecondBuildingBought() ? Building::mRank : 0);
}

// Two paid variants and the second building give 1 + 1 + 2 = 4 places; with everything bought it
// is 26.
int Career::GetCollectionCapacity() { return 1 + (SecondBuildingBought() ? 1 : 0) + PaidVariantsBought(); }

void Career::Save() {
    Data::Prepare();
    Data::AddGroup("Licences");
    // Licences and tools get a record only when bought, whereas the building groups below write a
    // flag for every variant, bought or not.
    for (const auto& l : mLicences)
        if (l->mBought && l->mData) Data::AddData(l->mData->mCode, 1);
    Data::AddGroup("Workshop");
    Data::AddData("Main", mWorkshopSet);
    Data::AddData("Toolbox", mToolboxSet);
    Data::AddData("Vulcanization", mVulcanizationSet);
    for (size_t b = 0; b < mBuildings.size() && b < 2; ++b) {
        const Building* record = mBuildings[b].get();
        Data::AddGroup("W" + std::to_string(b + 1));
        Data::AddData("Bought", record && record->mBought);
        for (int g = 0; g < 6; ++g) {
            const auto* list = record ? record->Group(static_cast<BuildingElementType>(g)) : nullptr;
            Data::AddData(kGroupRecords[g], Bought(list, 0), Bought(list, 1), Bought(list, 2));
        }
        // GetSets returns pointers, so the values are copied into one array to be written as a
        // single record.
        int sets[6];
        const auto fields = GetSets(static_cast<int>(b) + 1);
        for (size_t i = 0; i < 6; ++i) sets[i] = *fields[i];
        Data::AddData("Set", std::span<const int>(sets));
    }
    Data::AddGroup("Tools");
    for (const auto& t : mTools)
        if (t->mBought && t->mData) Data::AddData(t->mData->mCode, 1);
    Data::Save("Career.dat");
}

void Career::Load() {
    const bool read = Data::Load("Career.dat");
    for (const auto& group : Data::mGroups) {
        if (group.mName == "Licences") {
            ReadOwned(group, [](const std::string& code) { return GetLicence(code); });
        } else if (group.mName == "Workshop") {
            for (const auto& item : group.mItems) {
                const std::string name = item.GetName();
                int* field = name == "Main" ? &mWorkshopSet
                             : name == "Toolbox" ? &mToolboxSet
                             : name == "Vulcanization" ? &mVulcanizationSet
                                                       : nullptr;
                if (!field) {
                    Data::UnknownRecord(group, item);
                    continue;
                }
                // The building has two choices and a tool set three: a stored 3 is accepted for
                // Toolbox but becomes 1 for Main.
                Data::CheckCount(item, 1);
                *field = ReadSet(item, 0, field == &mWorkshopSet ? 2 : 3);
            }
        } else if (group.mName == "W1" || group.mName == "W2") {
            ReadBuilding(group, group.mName == "W1" ? 1 : 2);
        } else if (group.mName == "Tools") {
            ReadOwned(group, [](const std::string& code) { return GetTool(code); });
        } else {
            Data::UnknownGroup(group);
        }
    }
    // Has to come before Create, which places the pieces and stations that the selections name.
    if (read) CheckSelections();
    Building::Create();
    // The rank is what the career owns: the bonus and its statistic follow it.
    Player::mWorkshopBonus = GetWorkshopBonus();
    // A statistic that already agrees is left alone, so CheckDone runs only after a correction.
    if (const auto& rank = Achievement::mWorkshopRank; rank && rank->mCount != Player::mWorkshopBonus) {
        tv::Log::Info("Workshop rank statistic " + std::to_string(rank->mCount) + " set to " +
                      std::to_string(Player::mWorkshopBonus) + " from the career");
        rank->mCount = Player::mWorkshopBonus;
        rank->CheckDone();
    }
    Tool::SetTool(ToolType::Toolbox, mToolboxSet);
    Tool::SetTool(ToolType::Vulcanization, mVulcanizationSet);
    // The capacity lives in the preferences for the ride's garage; the career decides it.
    UpdateCollectionCapacity();
}

void Career::UpdateCollectionCapacity() {
    const int capacity = GetCollectionCapacity();
    // A missing key reads as 0. No capacity equals that, the smallest being 1, so the first run
    // writes the preference.
    const int stored = tv::Prefs::HasKey("maxCarsIn") ? tv::Prefs::GetInt("maxCarsIn", 0) : 0;
    if (stored != capacity) {
        tv::Log::Info("Collection capacity " + std::to_string(stored) + " set to " + std::to_string(capacity) +
                      " from the career");
        tv::Prefs::SetInt("maxCarsIn", capacity);
    }
    // Set even when the preference was already right, because this is a separate copy in memory.
    PrivateGarageData::MaxCarsIn = capacity;
}
