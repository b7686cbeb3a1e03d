#include "game/jobs/PanelOrders.h"

#include "game/jobs/OrderBoard.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelTop.h"

namespace {

// Pages and the settlement release the top bar's level-1 lock.
void UnlockTopBar() {
    if (PanelTop* top = Interface::mPanelTop.get()) top->SetButtons(true);
}

} // namespace

void PanelOrders::UpdateTime() { OrderBoard::UpdateTime(); }

void PanelOrders::Remove(const std::shared_ptr<Order>& order) { OrderBoard::Remove(order); }

void PanelOrders::Awake() {
    PanelMain::Awake();
}

void PanelOrders::Show() {
    mPanelSelected = this;
    PanelMain::Show();
    UnlockTopBar();
}

void PanelOrders::Hide() {
    PanelMain::Hide();
    UnlockTopBar();
}

void PanelOrders::Back() {
    Home();
}
