#pragma once
#include "game/ui/Panel.h"

// The settlement of a finished job.
class PanelEndOrder : public Panel {
    TV_COMPONENT(PanelEndOrder)
public:
    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
    }

    void Awake() override;
    void Start() override;
    void Show() override;
    void HideSilent() override;
};
