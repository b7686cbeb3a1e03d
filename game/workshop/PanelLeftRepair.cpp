#include "game/workshop/PanelLeftRepair.h"

void PanelLeftRepair::Awake() {
    PanelSide::Awake();
}

void PanelLeftRepair::Start() {
    PanelSide::Start();
}
