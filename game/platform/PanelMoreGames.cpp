#include "game/platform/PanelMoreGames.h"

#include "game/platform/PanelOptions.h"
#include "game/ui/Interface.h"

void PanelMoreGames::Back() {
    if (PanelOptions* c = Interface::mPanelOptions.get()) SelectChildPanelNoHome(c->mPanelMain.get());
}
