#pragma once
#include "game/ui/Panel.h"

// The dialog that starts a job from the order board.
class PanelStartOrder : public Panel {
    TV_COMPONENT(PanelStartOrder)
public:
    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
    }

    void Awake() override;
    void Show() override;
};
