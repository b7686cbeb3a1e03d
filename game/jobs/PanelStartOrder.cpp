#include "game/jobs/PanelStartOrder.h"

void PanelStartOrder::Awake() {
    Panel::Awake();
}

void PanelStartOrder::Show() {
    Panel::Show();
}
