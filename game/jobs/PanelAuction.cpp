#include "game/jobs/PanelAuction.h"

void PanelAuction::Awake() {
    Panel::Awake();
}

void PanelAuction::Start() {
    Panel::Start();
}

void PanelAuction::Show() {
    Panel::Show();
}
