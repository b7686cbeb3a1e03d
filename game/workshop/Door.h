#pragma once
#include "engine/core/Scene.h"
#include "engine/core/Types.h"

// A door of a bike that swings open and shut about its vertical axis when tapped.
class Door : public tv::Component {
    TV_COMPONENT(Door)
public:
    template <class B>
    static void Reflect(B&) {}

    bool mOpening = false;
    float mAngle = 0.0f;
    float mDirection = 1.0f;
    static float mSpeed;
    static constexpr float kOpen = 80.0f;

    void Awake() override;
    void Update() override;
    void Selected();
    void SetBaseValues();
    void CloseTutorial();
};
