#pragma once
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"

// Fades a left and a right arrow in and out at the ends of a horizontal scroll view.
class ScrollIndicators : public tv::Component {
    TV_COMPONENT(ScrollIndicators)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Field("mScroll", &ScrollIndicators::mScroll);
        b.Field("mFadeTime", &ScrollIndicators::mFadeTime);
    }

    tv::Ref<tv::ScrollRect> mScroll;
    tv::Color mTransparent{1.0f, 1.0f, 1.0f, 0.0f};
    tv::Color mVisible{1.0f, 1.0f, 1.0f, 0.3f};
    tv::Ref<tv::Image> mLeft;
    tv::Ref<tv::Image> mRight;
    bool mLeftVisible = false;
    bool mRightVisible = false;
    float mLeftTimer = 0.0f;
    float mRightTimer = 0.0f;
    float mFadeTime = 1.0f;

    void Start() override;
    void Update() override;
};
