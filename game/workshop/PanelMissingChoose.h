#pragma once
#include "game/ui/Panel.h"

// The choice of a new or a used missing part.
class PanelMissingChoose : public Panel {
    TV_COMPONENT(PanelMissingChoose)
public:
    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
    }

    void Awake() override;
    void Show() override;
    void Hide() override;
};
