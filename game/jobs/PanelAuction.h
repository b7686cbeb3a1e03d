#pragma once
#include "game/ui/Panel.h"

// The bidding dialog of one auction job.
class PanelAuction : public Panel {
    TV_COMPONENT(PanelAuction)
public:
    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
    }

    void Awake() override;
    void Start() override;
    void Show() override;
};
