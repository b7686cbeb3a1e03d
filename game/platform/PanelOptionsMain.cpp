#include "game/platform/PanelOptionsMain.h"

void PanelOptionsMain::Awake() {
    PanelMain::Awake();
}

void PanelOptionsMain::Back() {
    Home();
}
