/*
 * Builds a JSON snapshot of the listed and collected tasks together with the counters of Task and
 * TaskData, and registers it under the name "tasks". The registered callback rebuilds the snapshot
 * each time it runs, so it reads the live lists and changes none of them.
 */
#include <nlohmann/json.hpp>

#include "engine/core/Dump.h"
#include "game/career/Task.h"

namespace {

// A task without a definition still yields a full object: the kind names become "None", the code
// "" and the reward 0, so the keys stay the same for every entry.
nlohmann::json TaskJson(const Task& t) {
    const TaskData* d = t.mData.get();
    return {{"code", d ? d->mCode : std::string()},
            {"kind", d ? ToString(d->mType) : std::string("None")},
            {"cyclic", d ? ToString(d->mTypeCyclic) : std::string("None")},
            {"career", d ? ToString(d->mTypeCareer) : std::string("None")},
            {"target", t.mCount},
            {"progress", t.mDone},
            {"percent", t.mPercent},
            {"done", t.IsComplete()},
            {"rewardTaken", t.mTaken},
            {"reward", d ? d->mCoins : 0},
            {"mNew", t.mNew},
            {"mShowing", t.mShowing}};
}

nlohmann::json TasksState() {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& t : Task::mList)
        if (t) list.push_back(TaskJson(*t));
    nlohmann::json collected = nlohmann::json::array();
    for (const auto& t : Task::mCollected)
        if (t) collected.push_back(TaskJson(*t));
    nlohmann::json given = nlohmann::json::object();
    for (const auto& d : TaskData::mCyclic) given[d->mCode] = d->mLevel;
    return {{"list", list},
            {"collected", collected},
            {"mTimeNew", Task::mTimeNew},
            {"mLevelCareer", TaskData::mLevelCareer},
            {"cyclicGiven", given}};
}

} // namespace

void Task::RegisterDump() { tv::Dump::Register("tasks", [] { return TasksState(); }); }
