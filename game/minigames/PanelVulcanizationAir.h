#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "game/ui/Panel.h"

// The tyre pressure gauge: hold plus to pump, minus to let air out; let go with the needle in
// the green window.
class PanelVulcanizationAir : public Panel {
    TV_COMPONENT(PanelVulcanizationAir)
public:
    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
        b.Handler("onDownPlus", &PanelVulcanizationAir::onDownPlus);
        b.Handler("onUpPlus", &PanelVulcanizationAir::onUpPlus);
        b.Handler("onDownMinus", &PanelVulcanizationAir::onDownMinus);
        b.Handler("onUpMinus", &PanelVulcanizationAir::onUpMinus);
    }

    // The needle's limits and the window that counts, degrees about the screen's z axis.
    static constexpr float kEnd = -135.0f;
    static constexpr float kWindowLow = -45.0f;
    static constexpr float kWindowHigh = -25.0f;

    tv::Ref<tv::Image> mArrow;
    float mAngleBase = 135.0f;
    float mAngle = 135.0f;
    bool mPlus = false;
    bool mMinus = false;

    void Awake() override;
    void Update() override;
    void Show() override;
    void Hide() override;

    void onDownPlus() { mPlus = true; }
    void onUpPlus();
    void onDownMinus() { mMinus = true; }
    void onUpMinus();
    void ChangeAngle(float angle);
    void CheckAngle();
};
