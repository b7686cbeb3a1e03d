#pragma once
#include "game/ui/PanelMain.h"

// The credits page (a child of the options).
class PanelCredits : public PanelMain {
    TV_COMPONENT(PanelCredits)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    void Awake() override;
    void Start() override;
    void ShowSilent() override;
    void Back() override;
};
