#pragma once
#include "game/ui/PanelSide.h"

// The right side panel of the service.
class PanelRight : public PanelSide {
    TV_COMPONENT(PanelRight)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelSide::Reflect(b);
    }

    void Awake() override;
    void Show() override;
    // Enables the detached-parts button while the job has parts off or missing.
    void SetButtonDetached();
};
