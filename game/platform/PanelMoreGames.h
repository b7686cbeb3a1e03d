#pragma once
#include "game/ui/PanelMain.h"

// The more-games page (a child of the options).
class PanelMoreGames : public PanelMain {
    TV_COMPONENT(PanelMoreGames)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    void Back() override;
};
