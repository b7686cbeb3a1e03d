#pragma once
#include "game/ui/Panel.h"

// The level-up pop-up.
class PanelLevel : public Panel {
    TV_COMPONENT(PanelLevel)
public:
    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
    }

    void Awake() override;
    void Show() override;
};
