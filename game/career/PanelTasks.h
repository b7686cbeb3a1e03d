#pragma once
#include "game/ui/PanelMain.h"

// The tasks: a top menu page.
class PanelTasks : public PanelMain {
    TV_COMPONENT(PanelTasks)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    void Awake() override;
    void Show() override;
    void Hide() override;
    void Back() override;
};
