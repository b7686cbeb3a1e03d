#include "game/career/Task.h"

#include "engine/core/Log.h"
#include "game/core/Data.h"
#include "game/core/Player.h"
#include "game/career/PanelTasks.h"
#include "game/ui/Interface.h"

#include <algorithm>
#include <climits>
#include <cmath>

std::vector<std::shared_ptr<Task>> Task::mList;
float Task::mTimeNew = 2.0f;

void Task::Done() {
    auto it = std::find_if(mList.begin(), mList.end(), [this](const auto& t) { return t.get() == this; });
    if (it == mList.end()) return;
    const std::shared_ptr<Task> self = *it;
    mList.erase(it);
    if (mData) Player::SetCoins(mData->mCoins);
    if (PanelTasks* page = Interface::mPanelTasks.get()) page->Remove(self);
}

// No task definitions exist yet, so no task is ever current and the hooks have nothing to count.
void Task::SetOrder(const std::shared_ptr<Order>&) {}
void Task::SetRepaired(Unit*) {}
void Task::SetReplaced(Unit*) {}
void Task::SetVulcanized() {}
void Task::SetPlayerPoints(int) {}
void Task::SetLevel(int) {}
void Task::SetLicence(const std::shared_ptr<Licence>&) {}
void Task::SetTool(const std::shared_ptr<Tool>&) {}
void Task::SetBuilding(const std::shared_ptr<Building>&) {}
void Task::UpdateTime() {}

void Task::Save() {
    Data::Prepare();
    Data::AddGroup("Tasks");
    for (const auto& t : mList) {
        if (!t || !t->mData) continue;
        Data::AddData(t->mData->mCode, t->mDone);
        Data::AddValue(t->mNew);
        Data::AddValue(t->mShowing);
    }
    Data::AddGroup("Data");
    Data::AddData("Time", mTimeNew);
    Data::Save("Tasks.dat");
}

void Task::Load() {
    Data::Load("Tasks.dat");
    mList.clear();
    for (const auto& group : Data::mGroups) {
        if (group.mName == "Tasks") {
            for (const auto& item : group.mItems) {
                auto data = TaskData::Get(item.GetName());
                if (!data) {
                    Data::UnknownRecord(group, item);
                    continue;
                }
                Data::CheckCount(item, 3);
                int done = 0;
                bool isNew = false, showing = false;
                if (!Data::ReadInt(item, 0, 0, INT_MAX, done) || !Data::ReadBool(item, 1, isNew) ||
                    !Data::ReadBool(item, 2, showing))
                    continue;
                auto task = std::make_shared<Task>();
                task->mData = data;
                task->mDone = done;
                task->mNew = isNew;
                task->mShowing = showing;
                mList.push_back(task);
            }
        } else if (group.mName == "Data") {
            for (const auto& item : group.mItems) {
                if (item.GetName() != "Time") {
                    Data::UnknownRecord(group, item);
                    continue;
                }
                Data::CheckCount(item, 1);
                const float t = item.GetFloat(0);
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
}
