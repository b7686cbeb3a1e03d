#include "game/career/PanelWorkshopUpgrade.h"

#include "game/career/PanelWorkshop.h"
#include "game/ui/Interface.h"

void PanelWorkshopUpgrade::ShowSilent() {
    PanelMain::ShowSilent();
}

void PanelWorkshopUpgrade::Back() {
    if (PanelWorkshop* c = Interface::mPanelWorkshop.get()) SelectChildPanelNoHome(c->mPanelMain.get());
}
