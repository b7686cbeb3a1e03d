#include "game/workshop/PanelReplace.h"

void PanelReplace::Awake() {
    Panel::Awake();
}

void PanelReplace::Hide() {
    Panel::Hide();
}
