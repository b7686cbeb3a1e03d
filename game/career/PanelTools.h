#pragma once
#include "game/ui/PanelMain.h"

// The tools page (a child of the workshop menu).
class PanelTools : public PanelMain {
    TV_COMPONENT(PanelTools)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    void ShowSilent() override;
    void Back() override;
    // Tints the cards so that the sets in use stand out.
    void SetSelected();
};
