/*
 * Keeps the list of current tasks, offers new ones on a timer, counts progress and pays rewards.
 * An offer runs from UpdateTime to Add, which takes a definition from TaskData and puts a new Task
 * in mList. Game events enter through the static Set hooks, which change mDone and end in
 * Calculate, where a finished task raises its pop-up. Done pays and moves the task to mCollected.
 * Save and Load keep the list and the timer, and Load needs the TaskData definitions to exist
 * already.
 */
#include "game/career/Task.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/career/Building.h"
#include "game/career/Career.h"
#include "game/career/Licence.h"
#include "game/core/Data.h"
#include "game/core/Ledger.h"
#include "game/core/Player.h"
#include "game/jobs/Order.h"
#include "game/minigames/Tool.h"
#include "game/vehicles/UnitData.h"
#include "game/workshop/Unit.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <utility>

std::vector<std::shared_ptr<Task>> Task::mList;
// The first offer comes after two seconds, unless Load brings a saved time.
float Task::mTimeNew = 2.0f;
std::vector<std::shared_ptr<Task>> Task::mCollected;
std::function<void(const std::shared_ptr<Task>&)> Task::onAdded;
std::function<void(const std::shared_ptr<Task>&)> Task::onRemoved;

namespace {

// Add makes no offer at this size; tasks read from a file are not held to it.
constexpr size_t kListLimit = 10;
constexpr size_t kCollectedKept = 20;

// Tests the room left before adding, because signed overflow is undefined. INT64_MAX - 1 plus 5
// gives INT64_MAX.
int64_t SaturatingAdd(int64_t a, int64_t b) {
    if (b > 0 && a > INT64_MAX - b) return INT64_MAX;
    if (b < 0 && a < INT64_MIN - b) return INT64_MIN;
    return a + b;
}

// Returns true and writes `out` only for a whole number of at least `min`; otherwise it reports
// damage and leaves `out` as it was.
bool ReadInt64(const DataItem& item, int index, int64_t min, int64_t& out) {
    const std::string text = item.GetString(index);
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the entire text: "12" passes, while "12a", "+12" and an empty text
    // fail.
    if (index < item.GetCount() && !text.empty() && ec == std::errc() && end == text.data() + text.size() &&
        value >= min) {
        out = value;
        return true;
    }
    Data::Damaged("record " + item.GetName() + " value " + std::to_string(index) + " \"" + text +
                  "\" is no whole number from " + std::to_string(min));
    return false;
}

TaskCyclicState CyclicOf(const Task& task) {
    return task.mData ? task.mData->mTypeCyclic : TaskCyclicState::None;
}

// Adds `count` to every current task of kind `kind`.
void Count(TaskCyclicState kind, int64_t count) {
    // Advance changes the task and the pop-up flags but not mList, so the loop stays valid.
    for (const auto& t : Task::mList)
        if (t && CyclicOf(*t) == kind) t->Advance(count);
}

// A missing unit or definition gives None, which then counts only toward the general kind.
UnitState GroupOf(const Unit* unit) { return unit && unit->mData ? unit->mData->mType : UnitState::None; }

} // namespace

// Sets the target. A cyclic task takes it from the definition, a level task asks for the next
// level (8 for a player at level 7), and the others need a single event. Without a definition the
// target keeps its default.
Task::Task(std::shared_ptr<TaskData> data) : mData(std::move(data)), mNew(true) {
    if (!mData) return;
    if (mData->mType == TaskState::Cyclic) mCount = mData->mCount;
    else if (mData->mType == TaskState::Master && mData->mTypeMaster == TaskMasterState::Level)
        mCount = static_cast<int64_t>(Player::mLevel) + 1;
    else mCount = 1;
}

// Derives the percentage from mDone and mCount and must follow any change to either. The integer
// division rounds down, so 199 of 200 gives 99. Above INT64_MAX / 100 the product would overflow,
// so that branch uses floating point.
void Task::Calculate() {
    if (mCount <= 0 || mDone <= 0) mPercent = 0;
    else if (mDone >= mCount) mPercent = 100;
    else if (mDone <= INT64_MAX / 100) mPercent = static_cast<int>(mDone * 100 / mCount);
    else mPercent = static_cast<int>(static_cast<long double>(mDone) * 100 / static_cast<long double>(mCount));
    // mShowing works as a latch: while it is set, further progress does not raise the pop-up
    // again.
    if (mPercent == 100 && !mShowing) {
        mShowing = true;
        Player::mInfoTask = true;
    }
}

void Task::Advance(int64_t count) {
    mDone = SaturatingAdd(mDone, count);
    Calculate();
}

// Pays a complete task that is still in mList, and returns false without paying in other cases,
// including a second call.
bool Task::Done() {
    if (mTaken || !IsComplete()) return false;
    const auto it = std::find_if(mList.begin(), mList.end(), [this](const auto& t) { return t.get() == this; });
    if (it == mList.end()) return false;
    // Holds the task alive once it leaves mList; without it, trimming mCollected or a listener
    // could destroy the object while this method still runs.
    const std::shared_ptr<Task> self = *it;
    // Set before the payment, so a call back into Done from there returns at once.
    mTaken = true;
    mShowing = false;
    // Lives to the end of the function, so the payment below runs while it exists.
    Ledger::Cause cause("reward", mData ? mData->mCode : std::string());
    Player::SetCoins(mData ? mData->mCoins : 0);
    Player::SetTask();
    // Looked up again, because the Player calls above may have changed mList and made the first
    // iterator invalid.
    mList.erase(std::find(mList.begin(), mList.end(), self));
    mCollected.push_back(self);
    // On the twenty-first entry the oldest is dropped.
    if (mCollected.size() > kCollectedKept) mCollected.erase(mCollected.begin());
    if (onRemoved) onRemoved(self);
    return true;
}

// Writes the saved values without recalculating; Load passes the task to Add next, which does
// that.
void Task::Set(int64_t done, bool showing, bool isNew) {
    mDone = done;
    mShowing = showing;
    mNew = isNew;
}

// Gives text such as "3/20", and an empty one for a master task.
std::string Task::GetStatistics() const {
    if (mData && mData->mType == TaskState::Master) return {};
    return std::to_string(mDone) + "/" + std::to_string(mCount);
}

// ---------------------------------------------------------------- offering

void Task::UpdateTime() { UpdateTime(tv::Time::deltaTime); }

// Add resets the timer even when it finds nothing to offer, so the next try waits for a full
// interval and does not come on the next frame.
void Task::UpdateTime(float deltaTime) {
    mTimeNew -= deltaTime;
    if (mTimeNew <= 0.0f) Add();
}

int Task::GetCount(TaskState type) {
    return static_cast<int>(std::count_if(mList.begin(), mList.end(), [type](const auto& t) {
        return t && t->mData && t->mData->mType == type;
    }));
}

// The range stays within the 0 to 360 seconds that Load accepts.
void Task::SetNextTimeNew() { mTimeNew = static_cast<float>(tv::Random::Range(180, 360)); }

// Makes at most one offer per call, in a fixed order: cyclic while fewer than two are open, then
// master, then career. With an empty list, four calls give two cyclic tasks, the master task and a
// career task if one is left. A kind with no definition to give passes the turn on.
void Task::Add() {
    if (mList.size() < kListLimit) {
        bool added = false;
        if (GetCount(TaskState::Cyclic) <= 1) added = Add(TaskData::GetCyclic()) != nullptr;
        if (!added && GetCount(TaskState::Master) == 0) added = Add(TaskData::GetMaster()) != nullptr;
        if (!added && GetCount(TaskState::Career) == 0) Add(TaskData::GetCarier());
    }
    SetNextTimeNew();
}

// The path for fresh offers: it marks them as news for the player. Load uses the other overload
// and so leaves that mark alone.
std::shared_ptr<Task> Task::Add(const std::shared_ptr<TaskData>& data) {
    if (!data) return nullptr;
    Player::mNewTasks = true;
    if (Player::onSetNewTop) Player::onSetNewTop();
    auto task = std::make_shared<Task>(data);
    Add(task);
    return task;
}

// Joins new and loaded tasks to the list. The onAdded listener runs first, when mList does not
// hold the task yet and its percentage is not calculated.
void Task::Add(const std::shared_ptr<Task>& task) {
    if (!task) return;
    if (onAdded) onAdded(task);
    tv::Log::Info("dodałem zadanie" + ToString(CyclicOf(*task)));
    mList.push_back(task);
    task->Calculate();
    CheckTaskCareer(task);
}

// Completes a career task whose licence, tool or building is already bought, since the purchase
// event that would advance it may have passed. Targets are matched by object identity.
void Task::CheckTaskCareer(const std::shared_ptr<Task>& task) {
    if (!task || !task->mData || task->mData->mType != TaskState::Career) return;
    const TaskData& d = *task->mData;
    const auto owned = [&](const auto& list, const auto& target) {
        for (const auto& r : list)
            if (r && target && r == target && r->mBought) {
                task->mDone = task->mCount;
                task->Calculate();
            }
    };
    owned(Career::mLicences, d.mLicence);
    owned(Career::mTools, d.mTool);
    owned(Career::mBuildings, d.mBuilding);
}

// ---------------------------------------------------------------- progress

void Task::SetOrder(const std::shared_ptr<Order>& order) {
    if (!order) return;
    // The job's points reach the tasks through Player::SetPoints, not here.
    for (const auto& t : mList) {
        if (!t) continue;
        switch (CyclicOf(*t)) {
        case TaskCyclicState::Services: t->Advance(1); break;
        case TaskCyclicState::ServicesInTime:
            if (order->mTime > 0.0f) t->Advance(1);
            break;
        case TaskCyclicState::Cash: t->Advance(order->mCash); break;
        default: break;
        }
    }
}

// An engine part counts twice, once for the general kind and once for the engine kind. Dashboard
// parts have no replace kind of their own and count only as general.
void Task::SetReplaced(Unit* unit) {
    Count(TaskCyclicState::ReplaceUnits, 1);
    switch (GroupOf(unit)) {
    case UnitState::Engine: Count(TaskCyclicState::ReplaceEngineUnits, 1); break;
    case UnitState::Chassis: Count(TaskCyclicState::ReplaceChassisUnits, 1); break;
    case UnitState::Wheel: Count(TaskCyclicState::ReplaceWheelUnits, 1); break;
    case UnitState::Window: Count(TaskCyclicState::ReplaceWindowUnits, 1); break;
    case UnitState::Light: Count(TaskCyclicState::ReplaceLightUnits, 1); break;
    default: break;
    }
}

// Counts like SetReplaced, but here the dashboard has its own kind and the window does not.
void Task::SetRepaired(Unit* unit) {
    tv::Log::Info(std::to_string(mList.size()));
    for (const auto& t : mList)
        if (t) tv::Log::Info("przyszło kolejne " + ToString(CyclicOf(*t)));
    Count(TaskCyclicState::RepaireUnits, 1);
    switch (GroupOf(unit)) {
    case UnitState::Engine: Count(TaskCyclicState::RepaireEngineUnits, 1); break;
    case UnitState::Chassis: Count(TaskCyclicState::RepaireChassisUnits, 1); break;
    case UnitState::Wheel: Count(TaskCyclicState::RepaireWheelUnits, 1); break;
    case UnitState::Dashboard: Count(TaskCyclicState::RepaireDashboardUnits, 1); break;
    case UnitState::Light: Count(TaskCyclicState::RepaireLightUnits, 1); break;
    default: break;
    }
}

void Task::SetVulcanized() { Count(TaskCyclicState::Vulcanization, 1); }

void Task::SetPlayerPoints(int count) { Count(TaskCyclicState::PlayerPoints, count); }

// Stores the level itself as progress and adds nothing up. A task with target 8 stays untouched at
// level 7 and gets 8 of 8 at level 8.
void Task::SetLevel(int level) {
    for (const auto& t : mList) {
        if (!t || !t->mData || t->mData->mType != TaskState::Master ||
            t->mData->mTypeMaster != TaskMasterState::Level || t->mCount > level)
            continue;
        t->mDone = level;
        t->Calculate();
    }
}

namespace {

template <class R, class Member>
void CountCareer(const std::shared_ptr<R>& record, Member member) {
    // A null record would equal the empty target field of unrelated career tasks and advance them.
    if (!record) return;
    // `member` chooses the target field to compare, so one loop serves licences, tools and
    // buildings. The target is 1, so one match completes the task.
    for (const auto& t : Task::mList)
        if (t && t->mData && t->mData->mType == TaskState::Career && (*t->mData).*member == record) t->Advance(1);
}

} // namespace

void Task::SetLicence(const std::shared_ptr<Licence>& licence) { CountCareer(licence, &TaskData::mLicence); }
void Task::SetTool(const std::shared_ptr<Tool>& tool) { CountCareer(tool, &TaskData::mTool); }
void Task::SetBuilding(const std::shared_ptr<Building>& building) { CountCareer(building, &TaskData::mBuilding); }

// ---------------------------------------------------------------- "Tasks.dat"

void Task::Save() {
    Data::Prepare();
    Data::AddGroup("Tasks");
    for (const auto& t : mList) {
        if (!t || !t->mData) continue;
        Data::AddData(t->mData->mCode, std::to_string(t->mDone));
        Data::AddValue(t->mNew);
        Data::AddValue(t->mShowing);
        // A master task's target is its own; the others take theirs from the definition.
        if (t->mData->mType == TaskState::Master) Data::AddValue(std::to_string(t->mCount));
    }
    Data::AddGroup("Data");
    Data::AddData("Time", mTimeNew);
    Data::Save("Tasks.dat");
}

void Task::Load() {
    Data::Load("Tasks.dat");
    // The tasks read replace those in memory, and so do their page entries.
    for (const auto& t : std::exchange(mList, {}))
        if (t && onRemoved) onRemoved(t);
    for (const auto& group : Data::mGroups) {
        if (group.mName == "Tasks") {
            for (const auto& item : group.mItems) {
                auto data = TaskData::Get(item.GetName());
                if (!data) {
                    Data::UnknownRecord(group, item);
                    continue;
                }
                // No purchase could match such a task, and it would block the single career place
                // in Add.
                if (data->mType == TaskState::Career && !data->HasTarget()) {
                    tv::Log::Info("career task " + data->mCode + " has no target, dropped");
                    continue;
                }
                const bool master = data->mType == TaskState::Master;
                // Files written before a master task kept its target hold three values.
                if (!master || item.GetCount() != 3) Data::CheckCount(item, master ? 4 : 3);
                // A bad or missing value reads as 0 or false (logged); the task and its other values stay.
                int64_t done = 0;
                bool isNew = false, showing = false;
                ReadInt64(item, 0, 0, done);
                Data::ReadBool(item, 1, isNew);
                Data::ReadBool(item, 2, showing);
                auto task = std::make_shared<Task>(data);
                // A bad target leaves the one the task is made with.
                int64_t target = 0;
                // The constructor takes the target from the present level. A task for level 8
                // loaded at level 8 would ask for 9 and lose its completion, so the saved target
                // replaces it.
                if (master && item.GetCount() >= 4 && ReadInt64(item, 3, 1, target)) task->mCount = target;
                tv::Log::Info("wczytuję" + ToString(data->mTypeCyclic));
                // Must come before Add, whose Calculate needs the progress and the pop-up flag.
                task->Set(done, showing, isNew);
                // A pop-up that was waiting still waits, whatever the main file says.
                if (showing) Player::mInfoTask = true;
                Add(task);
            }
        } else if (group.mName == "Data") {
            for (const auto& item : group.mItems) {
                if (item.GetName() != "Time") {
                    Data::UnknownRecord(group, item);
                    continue;
                }
                Data::CheckCount(item, 1);
                const float t = item.GetFloat(0);
                // NaN fails both comparisons and so counts as a bad time too.
                if (t >= 0.0f && t <= 360.0f) {
                    mTimeNew = t;
                } else {
                    tv::Log::Warning("Tasks.dat: bad offer time " + Data::FormatFloat(t) + ", kept " +
                                     Data::FormatFloat(mTimeNew));
                    Data::MarkDamaged();
                }
            }
        } else {
            Data::UnknownGroup(group);
        }
    }
    // Four calls are what Add needs to fill its places for two cyclic tasks, one master and one
    // career task.
    if (Player::mTutorial && mList.empty())
        for (int i = 0; i < 4; ++i) Add();
}
