#include "game/career/PanelEndTask.h"

void PanelEndTask::Awake() {
    Panel::Awake();
}

void PanelEndTask::Start() {
    Panel::Start();
}

void PanelEndTask::Show() {
    Panel::Show();
}
