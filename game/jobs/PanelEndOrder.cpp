#include "game/jobs/PanelEndOrder.h"

#include "game/ui/Interface.h"
#include "game/ui/PanelTop.h"

void PanelEndOrder::Awake() {
    Panel::Awake();
}

void PanelEndOrder::Start() {
    Panel::Start();
}

void PanelEndOrder::Show() {
    Panel::Show();
}

void PanelEndOrder::HideSilent() {
    Panel::HideSilent();
    PanelTop::Unlock();
}
