#pragma once
#include "game/ui/PanelSide.h"

// The gift side panel.
class PanelLeftGift : public PanelSide {
    TV_COMPONENT(PanelLeftGift)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelSide::Reflect(b);
    }

    // While it is on screen: aside at once when a tutorial starts.
    void Update() override;
};
