#pragma once
#include "engine/core/Scene.h"
#include "engine/core/Types.h"

// Spins its object about the vertical axis, 100 degrees a second.
class Rotate : public tv::Component {
    TV_COMPONENT(Rotate)
public:
    template <class B>
    static void Reflect(B&) {}

    tv::Vec3 angle{0.0f};

    void Start() override;
    void Update() override;
};
