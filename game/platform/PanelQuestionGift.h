#pragma once
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/Panel.h"

// The rewarded-video gift offer: the held gift and whether to watch an advert for it.
class PanelQuestionGift : public Panel {
    TV_COMPONENT(PanelQuestionGift)
public:
    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
        b.Handler("OnYes", &PanelQuestionGift::OnYes);
        b.Handler("OnNo", &PanelQuestionGift::OnNo);
    }

    tv::Ref<tv::Text> mQuestion;
    tv::Ref<tv::RectTransform> mGiftCoins;
    tv::Ref<tv::Text> mGiftCoinsCount;
    tv::Ref<tv::RectTransform> mGiftCash;
    tv::Ref<tv::Text> mGiftCashCount;

    void Awake() override;
    void Start() override;
    void Show() override;
    // The answers; each works once per showing.
    void OnYes();
    void OnNo();

private:
    void SetQuestion();
};
