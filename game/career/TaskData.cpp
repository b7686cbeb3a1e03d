/*
 * Builds the fixed task definitions and chooses which one is offered next. Init fills the lists
 * once; it looks up licences, tools and buildings through Career, so those must exist by then.
 * Task asks GetCyclic, GetMaster and GetCarier for offers, and the first of these looks at
 * Task::mList to avoid similar tasks. Load finds definitions by code and must therefore follow
 * Init; it restores the counters that steer the choice.
 */
#include "game/career/TaskData.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/career/BuildingData.h"
#include "game/career/Career.h"
#include "game/career/LicenceData.h"
#include "game/career/Task.h"
#include "game/core/Data.h"

#include <algorithm>
#include <array>
#include <climits>

// Index in mCareer of the next definition to try.
int TaskData::mLevelCareer = 0;
int TaskData::mLevelMaster = 0;
std::vector<std::shared_ptr<TaskData>> TaskData::mCyclic;
std::vector<std::shared_ptr<TaskData>> TaskData::mMaster;
std::vector<std::shared_ptr<TaskData>> TaskData::mCareer;
// Working list of GetCyclic, rebuilt on each call; it is not the list of current tasks in Task.
std::vector<std::shared_ptr<TaskData>> TaskData::mList;

namespace {

// Negative numbers and those past the table's end give "None" and do not read outside it.
template <size_t N>
std::string NameOf(const std::array<const char*, N>& names, int value) {
    return value >= 0 && static_cast<size_t>(value) < N ? names[static_cast<size_t>(value)] : "None";
}

// The tables are indexed by enum value, so their entries must stay in the order of the
// enumerators.
constexpr std::array<const char*, 3> kTypeNames = {"Cyclic", "Career", "Master"};
constexpr std::array<const char*, 19> kCyclicNames = {
    "Services", "ServicesInTime", "ReplaceUnits", "RepaireUnits", "ReplaceEngineUnits", "ReplaceChassisUnits",
    "ReplaceWheelUnits", "ReplaceWindowUnits", "ReplaceLightUnits", "RepaireEngineUnits", "RepaireChassisUnits",
    "RepaireWheelUnits", "RepaireDashboardUnits", "RepaireLightUnits", "Cash", "PlayerPoints", "Vulcanization",
    "Count", "None"};
constexpr std::array<const char*, 3> kMasterNames = {"Level", "Count", "None"};
constexpr std::array<const char*, 13> kCareerNames = {
    "Licence2", "Licence3", "Licence4", "Licence5", "Licence6", "Licence7", "Building2",
    "Toolbox2", "Toolbox3", "Vulcanization2", "Vulcanization3", "Count", "None"};

} // namespace

std::string ToString(TaskState value) { return NameOf(kTypeNames, static_cast<int>(value)); }
std::string ToString(TaskCyclicState value) { return NameOf(kCyclicNames, static_cast<int>(value)); }
std::string ToString(TaskMasterState value) { return NameOf(kMasterNames, static_cast<int>(value)); }
std::string ToString(TaskCareerState value) { return NameOf(kCareerNames, static_cast<int>(value)); }

// The type of the second argument picks the constructor, and each one sets only its own kind field
// besides the common data.
TaskData::TaskData(TaskState type, TaskCyclicState task, TranslateState translate, std::string code, char genre,
                   int count, int coins) {
    SetData(type, translate, std::move(code), genre, count, coins);
    mTypeCyclic = task;
}

TaskData::TaskData(TaskState type, TaskMasterState task, TranslateState translate, std::string code, char genre,
                   int count, int coins) {
    SetData(type, translate, std::move(code), genre, count, coins);
    mTypeMaster = task;
}

TaskData::TaskData(TaskState type, TaskCareerState task, LicenceState licence, TranslateState translate,
                   std::string code, char genre, int count, int coins) {
    SetData(type, translate, std::move(code), genre, count, coins);
    mTypeCareer = task;
    // Resolved once, here. If the lookup gives null, HasTarget is false and the definition is
    // passed over when offers are made.
    mLicence = Career::GetLicence(licence);
}

TaskData::TaskData(TaskState type, TaskCareerState task, ToolType tool, int id, TranslateState translate,
                   std::string code, char genre, int count, int coins) {
    SetData(type, translate, std::move(code), genre, count, coins);
    mTypeCareer = task;
    mTool = Career::GetTool(tool, id);
}

TaskData::TaskData(TaskState type, TaskCareerState task, BuildingType building, TranslateState translate,
                   std::string code, char genre, int count, int coins) {
    SetData(type, translate, std::move(code), genre, count, coins);
    mTypeCareer = task;
    mBuilding = Career::GetBuilding(building);
}

void TaskData::SetData(TaskState type, TranslateState translate, std::string code, char genre, int count,
                       int coins) {
    mType = type;
    mTranslate = translate;
    mCode = std::move(code);
    // Going through unsigned char keeps a character above 127 from being sign-extended into a
    // different 16-bit value.
    mGenre = static_cast<char16_t>(static_cast<unsigned char>(genre));
    mCount = count;
    mCoins = coins;
}

// Tells whether a career task can be completed at all, since its progress comes from buying one of
// these three.
bool TaskData::HasTarget() const { return mLicence || mTool || mBuilding; }

void TaskData::Init() {
    // A second call would append the definitions again, so a filled list ends it.
    if (!mCyclic.empty()) return;
    using C = TaskCyclicState;
    using T = TranslateState;
    // The reward is 5 coins for each cyclic task; the last argument is the target count. Saved
    // files refer to tasks by code, so a changed code would cut saved tasks and levels off from
    // their definition.
    const auto cyclic = [](C task, T text, const char* code, char genre, int count) {
        mCyclic.push_back(std::make_shared<TaskData>(TaskState::Cyclic, task, text, code, genre, count, 5));
    };
    // Tasks that share a genre letter exclude each other in GetCyclic. All the replace kinds carry
    // 'B', so an open one keeps the others from being offered.
    cyclic(C::Services, T::TaskCyclic1, "C1", 'A', 4);
    cyclic(C::ServicesInTime, T::TaskCyclic2, "C2", 'A', 4);
    cyclic(C::ReplaceUnits, T::TaskCyclic3, "C3", 'B', 20);
    cyclic(C::RepaireUnits, T::TaskCyclic4, "C4", 'C', 10);
    cyclic(C::ReplaceEngineUnits, T::TaskCyclic5, "C5", 'B', 10);
    cyclic(C::ReplaceChassisUnits, T::TaskCyclic6, "C6", 'B', 10);
    cyclic(C::ReplaceWheelUnits, T::TaskCyclic7, "C7", 'B', 10);
    cyclic(C::RepaireEngineUnits, T::TaskCyclic8, "C8", 'C', 4);
    cyclic(C::RepaireChassisUnits, T::TaskCyclic9, "C9", 'C', 4);
    cyclic(C::RepaireWheelUnits, T::TaskCyclic10, "C10", 'C', 4);
    cyclic(C::Cash, T::TaskCyclic11, "C11", 'D', 5000);
    // Codes and text numbers do not run in step, so neither can be worked out from the other.
    cyclic(C::PlayerPoints, T::TaskCyclic14, "C13", 'P', 50);
    cyclic(C::Vulcanization, T::TaskCyclic16, "C14", 'G', 10);
    cyclic(C::ReplaceLightUnits, T::TaskCyclic18, "C16", 'B', 10);
    cyclic(C::RepaireLightUnits, T::TaskCyclic20, "C18", 'C', 4);

    // The count of 1 is not the target; Task's constructor uses the player's level plus one for
    // this kind.
    mMaster.push_back(
        std::make_shared<TaskData>(TaskState::Master, TaskMasterState::Level, T::TaskMasterLevel, "ML", 'L', 1, 5));

    using K = TaskCareerState;
    const auto licence = [](K task, LicenceState l, T text, const char* code) {
        mCareer.push_back(std::make_shared<TaskData>(TaskState::Career, task, l, text, code, 'J', 1, 5));
    };
    const auto tool = [](K task, ToolType type, int id, T text, const char* code) {
        mCareer.push_back(std::make_shared<TaskData>(TaskState::Career, task, type, id, text, code, 'J', 1, 5));
    };
    // The order in mCareer is the order of the offers, and saved files keep a position in it. An
    // entry inserted in the middle would shift what a saved position means.
    licence(K::Licence2, LicenceState::Licence2, T::TaskCareerLicence2, "D1");
    licence(K::Licence3, LicenceState::Licence3, T::TaskCareerLicence3, "D2");
    licence(K::Licence4, LicenceState::Licence4, T::TaskCareerLicence4, "D3");
    licence(K::Licence5, LicenceState::Licence5, T::TaskCareerLicence5, "D4");
    licence(K::Licence6, LicenceState::Licence6, T::TaskCareerLicence6, "D5");
    licence(K::Licence7, LicenceState::Licence7, T::TaskCareerLicence7, "D6");
    mCareer.push_back(std::make_shared<TaskData>(TaskState::Career, K::Building2, BuildingType::Building2,
                                                 T::TaskCareerBuilding2, "D8", 'J', 1, 5));
    tool(K::Toolbox2, ToolType::Toolbox, 1, T::TaskCareerToolbox2, "D9");
    tool(K::Toolbox3, ToolType::Toolbox, 2, T::TaskCareerToolbox3, "D10");
    tool(K::Vulcanization2, ToolType::Vulcanization, 1, T::TaskCareerVulcanization2, "D11");
    tool(K::Vulcanization3, ToolType::Vulcanization, 2, T::TaskCareerVulcanization3, "D12");
}

// Searches the three definition lists in turn and returns null for an unknown code; callers use
// that to report a stray record.
std::shared_ptr<TaskData> TaskData::Get(const std::string& code) {
    for (const auto* list : {&mCyclic, &mMaster, &mCareer})
        for (const auto& t : *list)
            if (t->mCode == code) return t;
    return nullptr;
}

// Looks through the open tasks of all kinds, not only the cyclic ones.
bool TaskData::ExistGenre(char16_t genre) {
    return std::any_of(Task::mList.begin(), Task::mList.end(),
                       [genre](const auto& t) { return t && t->mData && t->mData->mGenre == genre; });
}

// Picks at random among the least used cyclic definitions whose genre is not open. Suppose a 'B'
// task is open and C1 has level 1 while C2 and C4 have 0: the replace kinds drop out, C1 is too
// high, and C2 or C4 may be drawn. The chosen one goes to level 1, so the rest get their turn
// first.
std::shared_ptr<TaskData> TaskData::GetCyclic() {
    mList.clear();
    for (const auto& t : mCyclic)
        if (!ExistGenre(t->mGenre)) mList.push_back(t);
    // min_element would return the end of an empty list, which must not be dereferenced.
    if (mList.empty()) return nullptr;
    const int least = (*std::min_element(mList.begin(), mList.end(), [](const auto& a, const auto& b) {
                          return a->mLevel < b->mLevel;
                      }))->mLevel;
    std::erase_if(mList, [least](const auto& t) { return t->mLevel > least; });
    // The size is passed as the upper bound and must stay exclusive for the result to be a valid
    // index.
    const auto& chosen = mList[static_cast<size_t>(tv::Random::Range(0, static_cast<int>(mList.size())))];
    // Stops at INT_MAX, where one more step would overflow.
    if (chosen->mLevel < INT_MAX) ++chosen->mLevel;
    return chosen;
}

std::shared_ptr<TaskData> TaskData::GetMaster() { return Get("ML"); }

std::shared_ptr<TaskData> TaskData::GetCarier() {
    // A definition whose licence, tool set or building does not exist could never be completed and
    // would hold up every one after it, so it is passed over.
    while (mLevelCareer >= 0 && static_cast<size_t>(mLevelCareer) < mCareer.size()) {
        // The index moves on as the definition is taken, so the next call starts behind it whether
        // this one was offered or skipped. After the last definition the result is null.
        const auto& t = mCareer[static_cast<size_t>(mLevelCareer++)];
        if (t->HasTarget()) return t;
        tv::Log::Info("career task " + t->mCode + " has no target, skipped");
    }
    return nullptr;
}

void TaskData::Save() {
    Data::Prepare();
    Data::AddGroup("Cyclic");
    for (const auto& t : mCyclic) Data::AddData(t->mCode, t->mLevel);
    Data::AddGroup("Levels");
    Data::AddData("Career", mLevelCareer);
    Data::AddData("Master", mLevelMaster);
    Data::Save("TaskData.dat");
}

// Changes only the counters named in the file; a value that cannot be read leaves its counter as
// it was.
void TaskData::Load() {
    Data::Load("TaskData.dat");
    for (const auto& group : Data::mGroups) {
        if (group.mName == "Cyclic") {
            for (const auto& item : group.mItems) {
                auto t = Get(item.GetName());
                if (!t) {
                    Data::UnknownRecord(group, item);
                    continue;
                }
                Data::CheckCount(item, 1);
                int level = 0;
                // Negative levels are refused, because one would make its task the least used and
                // favour it in GetCyclic.
                if (Data::ReadInt(item, 0, 0, INT_MAX, level)) t->mLevel = level;
            }
        } else if (group.mName == "Levels") {
            for (const auto& item : group.mItems) {
                const std::string name = item.GetName();
                if (name != "Career" && name != "Master") {
                    Data::UnknownRecord(group, item);
                    continue;
                }
                Data::CheckCount(item, 1);
                int level = 0;
                // The conditional yields the variable itself, so the assignment goes to the named
                // counter. The whole int range is accepted here, which lets a negative career
                // index reach the check at the end. An index past the last definition is kept and
                // makes GetCarier return null.
                if (Data::ReadInt(item, 0, INT_MIN, INT_MAX, level)) (name == "Career" ? mLevelCareer : mLevelMaster) = level;
            }
        } else {
            Data::UnknownGroup(group);
        }
    }
    // mLevelCareer is the index of the next career definition.
    if (mLevelCareer < 0) {
        tv::Log::Warning("TaskData.dat: bad career level " + std::to_string(mLevelCareer) + ", using 0");
        mLevelCareer = 0;
        Data::MarkDamaged();
    }
}
