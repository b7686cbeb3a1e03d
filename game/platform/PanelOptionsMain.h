#pragma once
#include "game/ui/PanelMain.h"

// The options' first page.
class PanelOptionsMain : public PanelMain {
    TV_COMPONENT(PanelOptionsMain)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    void Awake() override;
    void Back() override;
};
