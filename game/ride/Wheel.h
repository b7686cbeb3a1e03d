#pragma once
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/math/Math.h"

// Rolls a wheel of the ridden bike with the road; the front wheel also steers in touch mode.
class Wheel : public tv::Component {
    TV_COMPONENT(Wheel)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Field("frontWheel", &Wheel::frontWheel);
        b.Field("rotationSpeed", &Wheel::rotationSpeed);
        b.Field("maxSteerRotation", &Wheel::maxSteerRotation);
        b.Field("steerRotationSpeed", &Wheel::steerRotationSpeed);
    }

    bool frontWheel = false;
    float rotationSpeed = 60.0f;
    int maxSteerRotation = 20;
    float steerRotationSpeed = 40.0f;
    tv::Vec3 currentPos{0.0f};
    tv::Vec3 lastPos{0.0f};
    static constexpr float minMoveDistanceToRotateWheel = 0.05f;
    float yRotation = 0.0f;
    float scrollSpeed = 0.0f;

    void OnEnable() override;
    void Update() override;
};
