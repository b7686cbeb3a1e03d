#pragma once
#include "game/ui/Panel.h"

// The attach and detach dialog.
class PanelAttachDetach : public Panel {
    TV_COMPONENT(PanelAttachDetach)
public:
    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
    }

    void Awake() override;
};
