#include "game/career/PanelTools.h"

#include "game/career/PanelWorkshop.h"
#include "game/ui/Interface.h"

void PanelTools::ShowSilent() {
    PanelMain::ShowSilent();
}

void PanelTools::Back() {
    if (PanelWorkshop* c = Interface::mPanelWorkshop.get()) SelectChildPanelNoHome(c->mPanelMain.get());
}

void PanelTools::SetSelected() {}
