#pragma once
#include "game/ui/PanelSide.h"

// The single-button side panel.
class PanelRightSingle : public PanelSide {
    TV_COMPONENT(PanelRightSingle)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelSide::Reflect(b);
    }

    void Awake() override;
};
