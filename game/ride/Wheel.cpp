/*
 * Rolls a wheel at the road's scroll speed and, for a front wheel without tilt controls, steers it
 * by how its world z changes between frames. yRotation carries the steering angle from one frame
 * to the next. Both methods do nothing in the scene named "Main".
 */
#include "game/ride/Wheel.h"

#include "engine/core/Time.h"
#include "game/platform/RidePreferences.h"
#include "game/ride/Manager.h"
#include "game/ride/ScrollTexture.h"

#include <glm/glm.hpp>

namespace {

bool InWorkshop() {
    tv::Scene* s = tv::SceneManager::ActiveScene();
    return s && s->name == "Main";
}

} // namespace

void Wheel::OnEnable() {
    if (InWorkshop()) return;
    yRotation = transform().localEulerAngles().y;
}

void Wheel::Update() {
    if (InWorkshop()) return;
    ScrollTexture* road = ScrollTexture::instance.get();
    if (!road) road = tv::SceneManager::FindObjectOfType<ScrollTexture>();
    scrollSpeed = road ? road->scrollSpeed : 0.0f;
    const float dt = tv::Time::deltaTime;
    transform().Rotate({0.0f, 0.0f, dt * scrollSpeed * rotationSpeed});

    if (!frontWheel || RidePreferences::TiltControls()) return;
    currentPos = transform().position();
    // A move of 0.05 or less counts as holding still and straightens the wheel at once.
    if (glm::distance(currentPos, lastPos) > minMoveDistanceToRotateWheel) {
        if (currentPos.z > lastPos.z) yRotation += dt * steerRotationSpeed;
        else if (currentPos.z < lastPos.z) yRotation -= dt * steerRotationSpeed;
    } else {
        const tv::Vec3 e = transform().localEulerAngles();
        transform().SetLocalEulerAngles({e.x, 0.0f, e.z});
        yRotation = 0.0f;
    }
    lastPos = currentPos;
    const float limit = static_cast<float>(maxSteerRotation);
    // With the defaults, 40 degrees a second reaches the limit of 20 in half a second.
    yRotation = tv::math::Clamp(yRotation, -limit, limit);
    const tv::Vec3 e = transform().localEulerAngles();
    // Straight ahead is a yaw of 180, so the default limit gives 160 to 200; a non-zero
    // Manager::count holds it at 180.
    transform().SetLocalEulerAngles({e.x, Manager::count ? 180.0f : yRotation + 180.0f, e.z});
}
