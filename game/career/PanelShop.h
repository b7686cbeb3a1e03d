#pragma once
#include "game/ui/PanelMain.h"

// The shop page (a child of the workshop menu).
class PanelShop : public PanelMain {
    TV_COMPONENT(PanelShop)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    void Awake() override;
    void Start() override;
    void Back() override;
};
