/*
 * Keeps one pooled entry per current task and marks tasks as seen when the page closes. Awake
 * connects Add and Remove to the static hooks of Task, so the list follows tasks even while the
 * page is hidden. Show refreshes the entries, and Hide clears the new marks.
 */
#include "game/career/PanelTasks.h"

#include <algorithm>

#include "engine/ui/Layout.h"
#include "game/career/Task.h"
#include "game/career/TaskItem.h"
#include "game/core/Player.h"
#include "game/core/PoolManager.h"
#include "game/minigames/Tutorial.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelTop.h"

void PanelTasks::Awake() {
    if (tv::SceneObject* content = gameObject()->Find("ScrollView/Viewport/Content"))
        mItemsContent.Reset(content->GetComponent<tv::RectTransform>());
    PanelMain::Awake();
    // The page lists every task offered or loaded, and lets go of those collected.
    tv::Ref<PanelTasks> self(this);
    // The hooks are static and may outlast this page, so they hold a Ref and test it on each call
    // instead of capturing a bare pointer.
    Task::onAdded = [self](const std::shared_ptr<Task>& task) {
        if (PanelTasks* page = self.get()) page->Add(task);
    };
    Task::onRemoved = [self](const std::shared_ptr<Task>& task) {
        if (PanelTasks* page = self.get()) page->Remove(task);
    };
    // Picks up tasks that were listed before the hooks were set; Add ignores those it already has.
    for (const auto& task : Task::mList) Add(task);
}

void PanelTasks::Show() {
    PanelMain::Show();
    for (auto& item : mItems)
        if (TaskItem* i = item.get()) i->Set();
    mPanelSelected = this;
    PanelTop::Unlock();
    if (tv::RectTransform* content = mItemsContent.get()) tv::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    if (Tutorial::mActive) Tutorial::SetNext("Button");
}

void PanelTasks::Hide() {
    PanelMain::Hide();
    for (auto& item : mItems) {
        TaskItem* i = item.get();
        if (!i) continue;
        // New marks last for the whole visit and are dropped on leaving. The background is set
        // after the flag so that it can reflect it.
        if (i->mTask) i->mTask->mNew = false;
        i->SetBackground();
    }
    // Cleared before SetNew, so the top panel updates with the flag already down.
    Player::mNewTasks = false;
    if (PanelTop* top = Interface::mPanelTop.get()) top->SetNew();
    PanelTop::Unlock();
}

void PanelTasks::Back() {
    Home();
}

void PanelTasks::Add(const std::shared_ptr<Task>& task) {
    if (!task) return;
    for (const auto& ref : mItems)
        if (TaskItem* listed = ref.get(); listed && listed->mTask == task) return;  // one entry a task
    tv::SceneObject* parent = mItemsContent ? mItemsContent->gameObject() : gameObject();
    tv::SceneObject* obj = PoolManager::CreateTaskItem(parent);
    TaskItem* item = obj ? obj->GetComponent<TaskItem>() : nullptr;
    if (!item) return;
    obj->SetAsLastSibling();
    item->Set(task);
    mItems.emplace_back(item);
}

void PanelTasks::Remove(const std::shared_ptr<Task>& task) {
    auto it = std::find_if(mItems.begin(), mItems.end(), [&](const tv::Ref<TaskItem>& i) {
        return i && i->mTask && i->mTask == task;
    });
    if (it == mItems.end()) return;
    TaskItem* item = it->get();
    // The task is released before the entry returns to the pool; otherwise an idle entry would
    // keep the task alive.
    item->mTask.reset();
    PoolManager::DestroyTaskItem(item->gameObject());
    mItems.erase(it);
}
