#pragma once
#include "game/ui/PanelSide.h"

// The left side panel of the service.
class PanelLeft : public PanelSide {
    TV_COMPONENT(PanelLeft)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelSide::Reflect(b);
    }

    void Awake() override;

    // The condition of the selected part, in percent.
    static int mPercent;
    static void SetPercent(int percent);
};
