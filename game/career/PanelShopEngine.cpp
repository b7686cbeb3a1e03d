#include "game/career/PanelShopEngine.h"

#include "game/career/PanelShop.h"
#include "game/ui/Interface.h"

void PanelShopEngine::Awake() {
    PanelMain::Awake();
}

void PanelShopEngine::Back() {
    SelectChildPanel(Interface::mPanelShop.get());
}
