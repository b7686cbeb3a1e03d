/*
 * Declares the component of a traffic vehicle's wheel, with a speed and a rotation vector exposed
 * through Reflect and no behaviour of its own.
 */
#pragma once
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/math/Math.h"

// A wheel of a traffic vehicle.
class SimpleCarWheel : public tv::Component {
    TV_COMPONENT(SimpleCarWheel)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Field("rotationSpeed", &SimpleCarWheel::rotationSpeed);
        b.Field("rotation", &SimpleCarWheel::rotation);
    }

    float rotationSpeed = 1.0f;
    tv::Vec3 rotation{1.0f, 0.0f, 0.0f};
};
