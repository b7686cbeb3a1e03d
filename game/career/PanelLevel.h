#pragma once
#include "game/ui/Panel.h"

// The level-up pop-up.
class PanelLevel : public Panel {
    TV_COMPONENT(PanelLevel)
public:
    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
        b.Handler("onClick", &PanelLevel::onClick);
    }

    void Awake() override;
    void Show() override;
    // A tap on the pop-up closes it; works once per showing.
    void onClick();
};
