#include "game/career/TaskData.h"

#include "engine/core/Log.h"
#include "game/core/Data.h"

#include <climits>

int TaskData::mLevelCareer = 0;
int TaskData::mLevelMaster = 0;
std::vector<std::shared_ptr<TaskData>> TaskData::mCyclic;
std::vector<std::shared_ptr<TaskData>> TaskData::mMaster;
std::vector<std::shared_ptr<TaskData>> TaskData::mCareer;
std::vector<std::shared_ptr<TaskData>> TaskData::mList;

void TaskData::Init() {
    if (!mCyclic.empty() || !mMaster.empty() || !mCareer.empty()) return;
}

std::shared_ptr<TaskData> TaskData::Get(const std::string& code) {
    for (const auto* list : {&mCyclic, &mMaster, &mCareer})
        for (const auto& t : *list)
            if (t->mCode == code) return t;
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
