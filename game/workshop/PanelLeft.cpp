#include "game/workshop/PanelLeft.h"

void PanelLeft::Awake() {
    PanelSide::Awake();
}

int PanelLeft::mPercent = 100;

void PanelLeft::SetPercent(int percent) { mPercent = percent; }
