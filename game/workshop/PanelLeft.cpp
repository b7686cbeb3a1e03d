#include "game/workshop/PanelLeft.h"

void PanelLeft::Awake() {
    PanelSide::Awake();
}
