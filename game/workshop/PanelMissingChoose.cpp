#include "game/workshop/PanelMissingChoose.h"

void PanelMissingChoose::Awake() {
    Panel::Awake();
}

void PanelMissingChoose::Show() {
    Panel::Show();
}

void PanelMissingChoose::Hide() {
    Panel::Hide();
}
