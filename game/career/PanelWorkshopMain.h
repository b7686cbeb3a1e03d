/*
 * Overrides the page's Back step and leaves the remaining behaviour and the reflection to
 * PanelMain.
 */
#pragma once
#include "game/ui/PanelMain.h"

// The workshop menu's main page.
class PanelWorkshopMain : public PanelMain {
    TV_COMPONENT(PanelWorkshopMain)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    void Back() override;
};
