#include "game/ui/PanelTest.h"

void PanelTest::Awake() {
    Panel::Awake();
}
