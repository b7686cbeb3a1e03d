#include "game/career/PanelShopWheels.h"

#include "game/career/PanelShop.h"
#include "game/ui/Interface.h"

void PanelShopWheels::Awake() {
    PanelMain::Awake();
}

void PanelShopWheels::Back() {
    SelectChildPanel(Interface::mPanelShop.get());
}
