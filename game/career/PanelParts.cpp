#include "game/career/PanelParts.h"

#include "game/career/PanelShop.h"
#include "game/ui/Interface.h"

void PanelParts::Awake() {
    PanelMain::Awake();
}

void PanelParts::Back() {
    SelectChildPanel(Interface::mPanelShop.get());
}
