#include "game/workshop/PanelAttachDetach.h"

void PanelAttachDetach::Awake() {
    Panel::Awake();
}
