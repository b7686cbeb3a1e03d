/*
 * Swings a door between 0 and kOpen degrees. Selected flips the direction and enables the
 * component; Update moves the angle and disables it at either end. A tap during a swing reverses
 * it from the current angle.
 */
#include "game/workshop/Door.h"

#include "engine/core/Time.h"
#include "game/minigames/Tutorial.h"

float Door::mSpeed = 50.0f;

// Doors on opposite sides of the parent's centre swing in mirrored directions.
void Door::Awake() { mDirection = transform().localPosition.x > 0.0f ? 1.0f : -1.0f; }

void Door::Selected() {
    // While the tutorial runs, only the door named "D1" reacts, and only once mDoorEnabled is set.
    if (Tutorial::mActive && (!Tutorial::mDoorEnabled || gameObject()->name != "D1")) return;
    SetEnabled(true);
    mOpening = !mOpening;
    if (Tutorial::mActive) Tutorial::SetNext("OpenDoor");
}

void Door::Update() {
    // At speed 50, with deltaTime in seconds, the full 80 degrees take 1.6 seconds.
    const float step = tv::Time::deltaTime * mSpeed;
    if (mOpening) {
        mAngle += step;
        if (mAngle >= kOpen) {
            mAngle = kOpen;
            SetEnabled(false);
        }
    } else {
        mAngle -= step;
        if (mAngle <= 0.0f) {
            mAngle = 0.0f;
            SetEnabled(false);
        }
    }
    transform().SetLocalEulerAngles({0.0f, mAngle * mDirection, 0.0f});
}

void Door::SetBaseValues() {
    mAngle = 0.0f;
    mOpening = false;
    SetEnabled(false);
    transform().localRotation = tv::Quat(1, 0, 0, 0);
}

void Door::CloseTutorial() {
    mOpening = false;
    transform().localRotation = tv::Quat(1, 0, 0, 0);
}
