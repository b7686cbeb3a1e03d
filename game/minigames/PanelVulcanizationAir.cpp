#include "game/minigames/PanelVulcanizationAir.h"

void PanelVulcanizationAir::Awake() {
    Panel::Awake();
}

void PanelVulcanizationAir::Show() {
    Panel::Show();
}

void PanelVulcanizationAir::Hide() {
    Panel::Hide();
}
