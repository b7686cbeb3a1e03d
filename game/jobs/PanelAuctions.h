#pragma once
#include "game/ui/PanelMain.h"

// The auction board: a top menu page.
class PanelAuctions : public PanelMain {
    TV_COMPONENT(PanelAuctions)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    void Awake() override;
    void Show() override;
    void Hide() override;
    void Back() override;
    // One second of the board's countdowns.
    void UpdateTime();
};
