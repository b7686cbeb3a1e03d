#include "game/career/PanelShop.h"

#include "game/career/PanelWorkshop.h"
#include "game/ui/Interface.h"

void PanelShop::Awake() {
    PanelMain::Awake();
}

void PanelShop::Start() {
    PanelMain::Start();
}

void PanelShop::Back() {
    if (PanelWorkshop* c = Interface::mPanelWorkshop.get()) SelectChildPanelNoHome(c->mPanelMain.get());
}
