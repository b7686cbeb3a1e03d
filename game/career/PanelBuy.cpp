#include "game/career/PanelBuy.h"

void PanelBuy::Awake() {
    Panel::Awake();
}
