#pragma once
#include "game/ui/PanelMain.h"

// The workshop elements page (a child of the workshop menu).
class PanelItemsUpgrade : public PanelMain {
    TV_COMPONENT(PanelItemsUpgrade)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    void Awake() override;
    void Back() override;
};
