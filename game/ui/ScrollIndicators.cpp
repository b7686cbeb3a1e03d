/*
 * Fades two arrows by scroll position. Each side keeps a visible flag and a timer; a change of the
 * flag restarts the timer, which then drives the colour.
 */
#include "game/ui/ScrollIndicators.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace {

tv::Image* ImageOf(tv::SceneObject* root, const char* name) {
    tv::SceneObject* o = root->Find(name);
    return o ? o->GetComponent<tv::Image>() : nullptr;
}

void Fade(tv::Image* image, const tv::Color& target, float t) {
    if (!image) return;
    // Blends from the current colour, not from a stored start, so the fade speeds up and reaches
    // the target once t is 1.
    image->color = tv::Color::Lerp(image->color, target, std::clamp(t, 0.0f, 1.0f));
}

} // namespace

void ScrollIndicators::Start() {
    mLeft = ImageOf(gameObject(), "Left");
    mRight = ImageOf(gameObject(), "Right");
    if (mLeft) mLeft->color = mTransparent;
    if (mRight) mRight->color = mTransparent;
}

void ScrollIndicators::Update() {
    tv::ScrollRect* scroll = mScroll.get();
    if (!scroll) return;
    const float p = scroll->horizontalNormalizedPosition();
    // Share of the fade per frame: 0.02 s of 2 s gives 0.01. A fade time of zero finishes at once.
    const float step = mFadeTime > 0.0f ? tv::Time::deltaTime / mFadeTime : 1.0f;

    mLeftTimer += step;
    // Between 0 and 0.01 the flag keeps its value, so small jitter at the end does not make the
    // arrow flicker.
    if (p > 0.01f && !mLeftVisible) {
        mLeftVisible = true;
        mLeftTimer = 0.0f;
    } else if (p <= 0.0f && mLeftVisible) {
        mLeftVisible = false;
        mLeftTimer = 0.0f;
    }
    Fade(mLeft.get(), mLeftVisible ? mVisible : mTransparent, mLeftTimer);

    mRightTimer += step;
    if (p < 0.99f && !mRightVisible) {
        mRightVisible = true;
        mRightTimer = 0.0f;
    } else if (p >= 1.0f && mRightVisible) {
        mRightVisible = false;
        mRightTimer = 0.0f;
    }
    Fade(mRight.get(), mRightVisible ? mVisible : mTransparent, mRightTimer);
}
