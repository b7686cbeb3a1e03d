/*
 * Declares a scene component whose show and hide calls are virtual, so derived panels can replace
 * them, and which are registered as handlers under their own names.
 */
#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"

// A side panel beside the workshop view: no list, no blocker.
class PanelSide : public tv::Component {
    TV_COMPONENT(PanelSide)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Handler("Show", &PanelSide::Show);
        b.Handler("Hide", &PanelSide::Hide);
        b.Handler("HideSilent", &PanelSide::HideSilent);
    }

    tv::Ref<tv::Animator> mAnimator;

    void Awake() override;
    void Start() override;
    virtual void Show();
    virtual void Hide();
    virtual void HideSilent();
};
