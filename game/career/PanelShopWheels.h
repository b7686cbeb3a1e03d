#pragma once
#include "game/ui/PanelMain.h"

// A grid page of wheels part cards.
class PanelShopWheels : public PanelMain {
    TV_COMPONENT(PanelShopWheels)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    void Awake() override;
    void Back() override;
};
