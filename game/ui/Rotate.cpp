/*
 * Turns its object by adding to a stored yaw, scaled by frame time.
 */
#include "game/ui/Rotate.h"

#include "engine/core/Time.h"

void Rotate::Start() { angle = transform().eulerAngles(); }

void Rotate::Update() {
    angle.y += tv::Time::deltaTime * 100.0f;
    transform().SetEulerAngles(angle);
}
