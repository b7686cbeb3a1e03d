#pragma once
#include "game/ui/PanelMain.h"

// The licences page (a child of the workshop menu).
class PanelLicense : public PanelMain {
    TV_COMPONENT(PanelLicense)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    void Awake() override;
    void ShowSilent() override;
    void Back() override;
};
