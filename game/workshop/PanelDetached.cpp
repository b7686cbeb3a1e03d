#include "game/workshop/PanelDetached.h"

void PanelDetached::Awake() {
    Panel::Awake();
}

void PanelDetached::Start() {
    Panel::Start();
}

void PanelDetached::Show() {
    Panel::Show();
}
