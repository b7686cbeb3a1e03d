#pragma once
#include "game/ui/PanelMain.h"

// A grid page of engine part cards.
class PanelShopEngine : public PanelMain {
    TV_COMPONENT(PanelShopEngine)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    void Awake() override;
    void Back() override;
};
