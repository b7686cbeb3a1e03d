#pragma once
#include "game/ui/Panel.h"

// The tutorial message panel.
class PanelTutorial : public Panel {
    TV_COMPONENT(PanelTutorial)
public:
    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
    }

    void Awake() override;
    void Show() override;
    void Hide() override;
};
