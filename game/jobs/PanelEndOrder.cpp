#include "game/jobs/PanelEndOrder.h"

#include "game/ui/Interface.h"
#include "game/ui/PanelTop.h"

namespace {

// Pages and the settlement release the top bar's level-1 lock.
void UnlockTopBar() {
    if (PanelTop* top = Interface::mPanelTop.get()) top->SetButtons(true);
}

} // namespace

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
    UnlockTopBar();
}
