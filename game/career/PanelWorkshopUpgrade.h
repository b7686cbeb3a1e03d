#pragma once
#include "game/ui/PanelMain.h"

// The workshop buildings page (a child of the workshop menu).
class PanelWorkshopUpgrade : public PanelMain {
    TV_COMPONENT(PanelWorkshopUpgrade)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    void ShowSilent() override;
    void Back() override;
};
