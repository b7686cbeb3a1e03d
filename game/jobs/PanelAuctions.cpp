#include "game/jobs/PanelAuctions.h"

#include "game/jobs/OrderBoard.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelTop.h"

namespace {

// Pages and the settlement release the top bar's level-1 lock.
void UnlockTopBar() {
    if (PanelTop* top = Interface::mPanelTop.get()) top->SetButtons(true);
}

} // namespace

void PanelAuctions::UpdateTime() { AuctionBoard::UpdateTime(); }

void PanelAuctions::Awake() {
    PanelMain::Awake();
}

void PanelAuctions::Show() {
    mPanelSelected = this;
    PanelMain::Show();
    UnlockTopBar();
}

void PanelAuctions::Hide() {
    PanelMain::Hide();
    UnlockTopBar();
}

void PanelAuctions::Back() {
    Home();
}
