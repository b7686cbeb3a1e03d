#pragma once
#include "game/ui/PanelSide.h"

// The left side panel of every repair game.
class PanelLeftRepair : public PanelSide {
    TV_COMPONENT(PanelLeftRepair)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelSide::Reflect(b);
    }

    void Awake() override;
    void Start() override;
};
