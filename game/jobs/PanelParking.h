#pragma once
#include "game/ui/PanelMain.h"

// The parking: a top menu page.
class PanelParking : public PanelMain {
    TV_COMPONENT(PanelParking)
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
