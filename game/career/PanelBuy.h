#pragma once
#include "game/ui/Panel.h"

// The buy dialog of the career menus.
class PanelBuy : public Panel {
    TV_COMPONENT(PanelBuy)
public:
    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
    }

    void Awake() override;
};
