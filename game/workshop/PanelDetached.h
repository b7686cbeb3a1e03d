#pragma once
#include "game/ui/Panel.h"

// The detached parts of the bike on the lift.
class PanelDetached : public Panel {
    TV_COMPONENT(PanelDetached)
public:
    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
    }

    void Awake() override;
    void Start() override;
    void Show() override;
};
