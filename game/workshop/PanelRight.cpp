#include "game/workshop/PanelRight.h"

void PanelRight::Awake() {
    PanelSide::Awake();
}

void PanelRight::Show() {
    PanelSide::Show();
}

void PanelRight::SetButtonDetached() {}
