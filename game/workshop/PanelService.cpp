#include "game/workshop/PanelService.h"

#include "game/ui/Interface.h"
#include "game/ui/PanelTop.h"

namespace {

// Pages and the settlement release the top bar's level-1 lock.
void UnlockTopBar() {
    if (PanelTop* top = Interface::mPanelTop.get()) top->SetButtons(true);
}

} // namespace

void PanelService::Awake() {
    PanelMain::Awake();
}

void PanelService::Start() {
    PanelMain::Start();
}

void PanelService::Show() {
    mPanelSelected = this;
    PanelMain::Show();
    UnlockTopBar();
}

void PanelService::Hide() {
    PanelMain::Hide();
    UnlockTopBar();
}

void PanelService::Back() {
    Home();
}
