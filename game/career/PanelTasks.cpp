#include "game/career/PanelTasks.h"

#include "game/ui/Interface.h"
#include "game/ui/PanelTop.h"

namespace {

// Pages and the settlement release the top bar's level-1 lock.
void UnlockTopBar() {
    if (PanelTop* top = Interface::mPanelTop.get()) top->SetButtons(true);
}

} // namespace

void PanelTasks::Awake() {
    PanelMain::Awake();
}

void PanelTasks::Show() {
    mPanelSelected = this;
    PanelMain::Show();
    UnlockTopBar();
}

void PanelTasks::Hide() {
    PanelMain::Hide();
    UnlockTopBar();
}

void PanelTasks::Back() {
    Home();
}
