#pragma once
#include "game/ui/Panel.h"

// The developer test panel.
class PanelTest : public Panel {
    TV_COMPONENT(PanelTest)
public:
    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
    }

    void Awake() override;
    // Called every frame in the editor; nothing to refresh yet.
    static void UpdateTestPanel() {}
};
