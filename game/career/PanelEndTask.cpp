/*
 * Shows a finished task with its coin reward and calls the task's Done when the pop-up is tapped.
 * Set must bind the task before the tap, because onClick takes it from mTask.
 */
#include "game/career/PanelEndTask.h"

#include "game/career/CareerCards.h"
#include "game/career/Task.h"
#include "game/career/TaskItem.h"
#include "game/core/Audio.h"
#include "game/core/Helper.h"
#include "game/texts/Localization.h"

using namespace career_cards;

void PanelEndTask::Awake() {
    Panel::Awake();
    tv::SceneObject* root = gameObject();
    mCoins.Reset(ChildComponent<tv::Text>(root, "Coins/Count"));
    mTitle.Reset(ChildComponent<tv::Text>(root, "Title"));
    mInfo.Reset(ChildComponent<tv::Text>(root, "Info"));
}

void PanelEndTask::Start() {}

void PanelEndTask::Set(const std::shared_ptr<Task>& task) {
    mTask = task;
    SetText(mTitle.get(), Localization::Get(TranslateState::CongratulationsTask));
    // A null task clears the old text, and the reward below then reads "0".
    SetText(mInfo.get(), task ? TaskItem::GetText(*task) : std::string());
    SetText(mCoins.get(), task && task->mData ? Helper::ToNumber(task->mData->mCoins) : std::string("0"));
}

void PanelEndTask::Show() {
    ShowSilent();
    Audio::PlayOneTime(SoundType::Popup);
}

void PanelEndTask::onClick() {
    if (IsHiding() || !IsListed()) return;
    Hide();
    // Taken before paying: the reward is collected once however often the button fires.
    const std::shared_ptr<Task> task = std::move(mTask);
    mTask.reset();
    // Runs after mTask is emptied, so if Done leads to another Set, the newly bound task is not
    // wiped.
    if (task) task->Done();
    Audio::PlayOneTime(SoundType::Tap);
}
