#pragma once
#include "game/ui/Panel.h"

// The developer launcher of the repair mini-games.
class PanelMiniGames : public Panel {
    TV_COMPONENT(PanelMiniGames)
public:
    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
    }
};
