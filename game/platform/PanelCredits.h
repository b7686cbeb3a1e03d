#pragma once
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/PanelMain.h"

// The credits page (a child of the options): the names scroll up through the frame.
class PanelCredits : public PanelMain {
    TV_COMPONENT(PanelCredits)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
        b.Field("mMovement", &PanelCredits::mMovement);
    }

    tv::Ref<tv::RectTransform> mPanelRect;
    tv::Ref<tv::RectTransform> mInfoRect;
    tv::Ref<tv::Text> mPublisher;
    tv::Ref<tv::Text> mTeam;
    tv::Ref<tv::Text> mMusic;
    tv::Ref<tv::Text> mSpecial;
    tv::Vec2 mMovement{0.0f, 1.0f};

    void Awake() override;
    void Start() override;
    void ShowSilent() override;
    void Back() override;
    void Update() override;
    // One scroll step of dt seconds.
    void Scroll(float dt);
};
