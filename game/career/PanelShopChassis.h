#pragma once
#include "game/ui/PanelMain.h"

// A grid page of chassis part cards.
class PanelShopChassis : public PanelMain {
    TV_COMPONENT(PanelShopChassis)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    void Awake() override;
    void Back() override;
};
