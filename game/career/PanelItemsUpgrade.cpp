#include "game/career/PanelItemsUpgrade.h"

#include "game/career/PanelWorkshop.h"
#include "game/ui/Interface.h"

void PanelItemsUpgrade::Awake() {
    PanelMain::Awake();
}

void PanelItemsUpgrade::Back() {
    if (PanelWorkshop* c = Interface::mPanelWorkshop.get()) SelectChildPanel(c->mPanelWorkshop.get());
}
