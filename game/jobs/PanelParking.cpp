#include "game/jobs/PanelParking.h"

#include "game/ui/Interface.h"
#include "game/ui/PanelTop.h"

namespace {

// Pages and the settlement release the top bar's level-1 lock.
void UnlockTopBar() {
    if (PanelTop* top = Interface::mPanelTop.get()) top->SetButtons(true);
}

} // namespace

void PanelParking::Awake() {
    PanelMain::Awake();
}

void PanelParking::Start() {
    PanelMain::Start();
}

void PanelParking::Show() {
    mPanelSelected = this;
    PanelMain::Show();
    UnlockTopBar();
}

void PanelParking::Hide() {
    PanelMain::Hide();
    UnlockTopBar();
}

void PanelParking::Back() {
    Home();
}
