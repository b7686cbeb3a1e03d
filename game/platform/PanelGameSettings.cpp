#include "game/platform/PanelGameSettings.h"

#include "game/platform/PanelOptions.h"
#include "game/ui/Interface.h"

void PanelGameSettings::Awake() {
    PanelMain::Awake();
}

void PanelGameSettings::Start() {
    PanelMain::Start();
}

void PanelGameSettings::Back() {
    if (PanelOptions* c = Interface::mPanelOptions.get()) SelectChildPanelNoHome(c->mPanelMain.get());
}
