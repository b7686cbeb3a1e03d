#include "game/platform/PanelCredits.h"

#include "game/platform/PanelOptions.h"
#include "game/ui/Interface.h"

void PanelCredits::Awake() {
    PanelMain::Awake();
}

void PanelCredits::Start() {
    PanelMain::Start();
}

void PanelCredits::ShowSilent() {
    PanelMain::ShowSilent();
}

void PanelCredits::Back() {
    if (PanelOptions* c = Interface::mPanelOptions.get()) SelectChildPanelNoHome(c->mPanelMain.get());
}
