#include "game/career/Career.h"

#include "engine/core/Log.h"
#include "game/career/Building.h"
#include "game/career/Licence.h"
#include "game/core/Data.h"
#include "game/core/Player.h"
#include "game/minigames/Tool.h"

std::vector<std::shared_ptr<Licence>> Career::mLicences;
std::vector<std::shared_ptr<Tool>> Career::mTools;
std::vector<std::shared_ptr<Building>> Career::mBuildings;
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

// A selection read from the file, kept only inside 1..max.
int ReadSet(const DataItem& item, int index, int max, int current) {
    Data::CheckCount(item, 1);
    const int v = item.GetInt(index);
    if (v >= 1 && v <= max) return v;
    tv::Log::Warning("Career.dat: bad " + item.GetName() + " value " + std::to_string(v) + ", kept " +
                     std::to_string(current));
    Data::MarkDamaged();
    return current;
}

// A bought flag: "1" or "0", the record dropped otherwise. The file lists what was bought, so a
// "0" takes away nothing a new game owns (the writer could never put it back).
void ReadBought(const DataItem& item, bool& bought) {
    Data::CheckCount(item, 1);
    bool v = false;
    if (Data::ReadBool(item, 0, v)) bought = bought || v;
}

} // namespace

void Career::Init() {
    if (mLicences.empty())
        for (const auto& row : LicenceData::mList) mLicences.push_back(std::make_shared<Licence>(row));
    if (mTools.empty())
        for (const auto& row : ToolData::mList) mTools.push_back(std::make_shared<Tool>(row));
    if (mBuildings.empty())
        for (const auto& row : BuildingData::mList) mBuildings.push_back(std::make_shared<Building>(row));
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

bool Career::CheckLicenceBought(CarState car) {
    for (const auto& l : mLicences)
        if (l->mData && l->mData->mCar == car) return l->mBought;
    return false;
}

std::shared_ptr<Tool> Career::GetTool(ToolType type, int index) {
    for (const auto& t : mTools)
        if (t->mData && t->mData->mType == type && t->mData->mIndex == index) return t;
    return nullptr;
}

std::shared_ptr<Tool> Career::GetTool(const std::string& code) {
    tv::Log::Info("code" + code);
    for (const auto& t : mTools)
        if (t->mData && t->mData->mCode == code) return t;
    return nullptr;
}

int Career::GetWorkshopBonus() { return 0; }

void Career::Save() {
    Data::Prepare();
    Data::AddGroup("Licences");
    for (const auto& l : mLicences)
        if (l->mBought && l->mData) Data::AddData(l->mData->mCode, 1);
    Data::AddGroup("Workshop");
    Data::AddData("Main", mWorkshopSet);
    Data::AddData("Toolbox", mToolboxSet);
    Data::AddData("Vulcanization", mVulcanizationSet);
    Data::AddGroup("Tools");
    for (const auto& t : mTools)
        if (t->mBought && t->mData) Data::AddData(t->mData->mCode, 1);
    Data::Save("Career.dat");
}

void Career::Load() {
    Data::Load("Career.dat");
    for (const auto& group : Data::mGroups) {
        if (group.mName == "Licences") {
            for (const auto& item : group.mItems) {
                if (auto l = GetLicence(item.GetName())) ReadBought(item, l->mBought);
                else Data::UnknownRecord(group, item);
            }
        } else if (group.mName == "Workshop") {
            for (const auto& item : group.mItems) {
                const std::string name = item.GetName();
                if (name == "Main") mWorkshopSet = ReadSet(item, 0, 2, mWorkshopSet);
                else if (name == "Toolbox") mToolboxSet = ReadSet(item, 0, 3, mToolboxSet);
                else if (name == "Vulcanization") mVulcanizationSet = ReadSet(item, 0, 3, mVulcanizationSet);
                else Data::UnknownRecord(group, item);
            }
        } else if (group.mName == "W1" || group.mName == "W2") {
            const bool first = group.mName == "W1";
            int* sets[] = {first ? &mDoorSetW1 : &mDoorSetW2,        first ? &mFloorSetW1 : &mFloorSetW2,
                           first ? &mWallSetW1 : &mWallSetW2,        first ? &mCeilingSetW1 : &mCeilingSetW2,
                           first ? &mCabinetsSetW1 : &mCabinetsSetW2, first ? &mVentilationSetW1 : &mVentilationSetW2};
            for (const auto& item : group.mItems) {
                if (item.GetName() != "Set") continue;
                Data::CheckCount(item, 6);
                for (int i = 0; i < 6; ++i) Data::ReadInt(item, i, 1, 3, *sets[i]);
            }
        } else if (group.mName == "Tools") {
            for (const auto& item : group.mItems) {
                if (auto t = GetTool(item.GetName())) ReadBought(item, t->mBought);
                else Data::UnknownRecord(group, item);
            }
        } else {
            Data::UnknownGroup(group);
        }
    }
    Player::mWorkshopBonus = GetWorkshopBonus();
    Building::Create();
}
