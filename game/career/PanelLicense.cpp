#include "game/career/PanelLicense.h"

#include "game/career/PanelWorkshop.h"
#include "game/ui/Interface.h"

void PanelLicense::Awake() {
    PanelMain::Awake();
}

void PanelLicense::ShowSilent() {
    PanelMain::ShowSilent();
}

void PanelLicense::Back() {
    if (PanelWorkshop* c = Interface::mPanelWorkshop.get()) SelectChildPanelNoHome(c->mPanelMain.get());
}
