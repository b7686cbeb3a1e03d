#include "game/career/PanelEndTask.h"

#include "game/career/Task.h"
#include "game/core/Audio.h"

void PanelEndTask::Awake() {
    Panel::Awake();
}

void PanelEndTask::Start() {
    Panel::Start();
}

void PanelEndTask::Show() {
    Panel::Show();
}

void PanelEndTask::onClick() {
    if (IsHiding()) return;
    if (mTask) mTask->Done();
    Hide();
    Audio::PlayOneTime(SoundType::Tap);
}
