#include "game/platform/PanelRank.h"

#include "game/platform/PanelOptions.h"
#include "game/ui/Interface.h"

void PanelRank::Back() {
    if (PanelOptions* c = Interface::mPanelOptions.get()) SelectChildPanelNoHome(c->mPanelMain.get());
}
