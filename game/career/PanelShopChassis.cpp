#include "game/career/PanelShopChassis.h"

#include "game/career/PanelShop.h"
#include "game/ui/Interface.h"

void PanelShopChassis::Awake() {
    PanelMain::Awake();
}

void PanelShopChassis::Back() {
    SelectChildPanel(Interface::mPanelShop.get());
}
