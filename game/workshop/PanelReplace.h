#pragma once
#include "game/ui/Panel.h"

// The replacement parts for a red part.
class PanelReplace : public Panel {
    TV_COMPONENT(PanelReplace)
public:
    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
    }

    void Awake() override;
    void Hide() override;
};
