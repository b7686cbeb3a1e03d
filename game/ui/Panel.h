#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <vector>

// A modal panel: while it is shown a dimmed blocker lies behind it and it is listed in mShowed.
// Shown and hidden through the animator's "state"; the end of the hide animation calls
// HideSilent, which deactivates and unlists it.
class Panel : public tv::Component {
    TV_COMPONENT(Panel)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Handler("Show", &Panel::Show);
        b.Handler("ShowSilent", &Panel::ShowSilent);
        b.Handler("Hide", &Panel::Hide);
        b.Handler("HideSilent", &Panel::HideSilent);
        b.Handler("EnableHidingOption", &Panel::EnableHidingOption);
        b.Handler("SetScroll", &Panel::SetScroll);
    }

    tv::Ref<tv::Animator> mAnimator;
    tv::Ref<tv::RectTransform> mRect;
    tv::Ref<tv::ScrollRect> mScrollRect;

    // The modal panels shown now, each once, in the order they were shown.
    static std::vector<tv::Ref<Panel>> mShowed;

    // Creation step: takes the animator, the scroll view of "Items" and the rectangle, then hides.
    void Awake() override;
    void Start() override;
    virtual void Show();
    virtual void ShowSilent();
    virtual void Hide();
    virtual void HideSilent();
    void EnableHidingOption() {}
    void SetScroll() {}

    // The panel's hide has started and it has not been shown again since: its answers are spent.
    bool IsHiding() const { return mHiding; }
    bool IsListed() const;

    // Drops entries whose panel is gone (a scene left); the count of the panels still listed.
    static size_t ShowedCount();
    static bool AnyShowed() { return ShowedCount() > 0; }

private:
    bool mHiding = false;
};
