#pragma once
#include "game/ui/PanelMain.h"

// The service card of the job on the lift: a top menu page.
class PanelService : public PanelMain {
    TV_COMPONENT(PanelService)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    void Awake() override;
    void Start() override;
    void Show() override;
    void Hide() override;
    void Back() override;
};
