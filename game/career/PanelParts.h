#pragma once
#include "game/ui/PanelMain.h"

// The parts catalogue (a child of the workshop menu).
class PanelParts : public PanelMain {
    TV_COMPONENT(PanelParts)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    void Awake() override;
    void Back() override;
};
