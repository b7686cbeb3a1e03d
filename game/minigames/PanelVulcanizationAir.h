#pragma once
#include "game/ui/Panel.h"

// The tyre pressure gauge panel.
class PanelVulcanizationAir : public Panel {
    TV_COMPONENT(PanelVulcanizationAir)
public:
    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
    }

    void Awake() override;
    void Show() override;
    void Hide() override;
};
