#pragma once
#include "game/ui/Panel.h"

// The rewarded-video gift offer.
class PanelQuestionGift : public Panel {
    TV_COMPONENT(PanelQuestionGift)
public:
    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
    }

    void Awake() override;
    void Start() override;
    void Show() override;
};
