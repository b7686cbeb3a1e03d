#include "game/minigames/PanelTutorial.h"

void PanelTutorial::Awake() {
    Panel::Awake();
}

void PanelTutorial::Show() {
    Panel::Show();
}

void PanelTutorial::Hide() {
    Panel::Hide();
}
