#pragma once
#include <functional>

#include "game/ui/PanelSide.h"

// The single-button side panel.
class PanelRightSingle : public PanelSide {
    TV_COMPONENT(PanelRightSingle)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelSide::Reflect(b);
    }

    void Awake() override;

    // What the single button does now.
    static std::function<void()> onClick;
    void OnClick();
};
