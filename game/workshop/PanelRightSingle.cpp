#include "game/workshop/PanelRightSingle.h"

void PanelRightSingle::Awake() {
    PanelSide::Awake();
}
