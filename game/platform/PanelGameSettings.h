#pragma once
#include "game/ui/PanelMain.h"

// The game settings page (a child of the options).
class PanelGameSettings : public PanelMain {
    TV_COMPONENT(PanelGameSettings)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    void Awake() override;
    void Start() override;
    void Back() override;
};
