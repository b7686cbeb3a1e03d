/*
 * Fills one task card from a Task. Set(task) binds the child widgets if needed, stores the task,
 * then refreshes the texts and the background colour. The parameterless Set can be called alone
 * after progress changes, since it reads from the stored task, but it leaves the background as it
 * was.
 */
#include "game/career/TaskItem.h"

#include <string>

#include "game/career/CareerCards.h"
#include "game/career/Task.h"
#include "game/core/Content.h"
#include "game/core/Helper.h"
#include "game/texts/Localization.h"

using namespace career_cards;

void TaskItem::Awake() {
    tv::SceneObject* root = gameObject();
    mBackground.Reset(root->GetComponent<tv::Image>());
    mInfo.Reset(ChildComponent<tv::Text>(root, "Info"));
    mCoins.Reset(ChildComponent<tv::Text>(root, "Coins/Count"));
    mProgress.Reset(ChildComponent<tv::Text>(root, "Progress"));
    mPercent.Reset(ChildComponent<tv::Text>(root, "Percent"));
}

std::string TaskItem::GetText(const Task& task) {
    if (!task.mData) return {};
    return Localization::Get(task.mData->mTranslate, task.mCount);
}

void TaskItem::Set(const std::shared_ptr<Task>& task) {
    // A card may be filled before Awake has run; an unset mInfo is the sign that the widgets still
    // need binding.
    if (!mInfo) Awake();
    mTask = task;
    Set();
    SetBackground();
}

void TaskItem::Set() {
    const Task* task = mTask.get();
    if (!task || !task->mData) return;
    SetText(mInfo.get(), GetText(*task));
    SetText(mCoins.get(), Helper::ToNumber(task->mData->mCoins));
    SetText(mProgress.get(), std::to_string(task->mDone) + "/" + std::to_string(task->mCount));
    SetText(mPercent.get(), std::to_string(task->mPercent) + "%");
    const bool cyclic = task->mData->mType == TaskState::Cyclic;
    SetShown(mProgress.get(), cyclic);
    SetShown(mPercent.get(), cyclic);
}

void TaskItem::SetBackground() {
    const bool isNew = mTask && mTask->mNew;
    SetColor(mBackground.get(), isNew ? Content::mColorNew : tv::Color{1, 1, 1, 1});
}
