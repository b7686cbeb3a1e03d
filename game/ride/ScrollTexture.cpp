/*
 * Supplies one ride speed for the scene and shifts the road materials' texture by it. Start waits
 * a frame before it works out the speed and sets Scroll repeating, while RideSpeed can be asked
 * earlier and keeps its answer in the live instance.
 */
#include "game/ride/ScrollTexture.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ride/CarControls.h"
#include "game/ride/Manager.h"
#include "game/ride/RoadTransitions.h"

tv::Ref<ScrollTexture> ScrollTexture::instance;

float ScrollTexture::RideSpeed() {
    ScrollTexture* self = instance.get();
    if (self && self->scrollSpeed > 0.0f) return self->scrollSpeed;
    float speed = 0.0f;
    if (Manager::instance && Manager::instance->carHighSpeed > 0.0f) speed = Manager::instance->carHighSpeed;
    else if (CarControls::instance && CarControls::instance->highSpeed > 0)
        speed = static_cast<float>(CarControls::instance->highSpeed);
    if (!(speed > 0.0f)) {
        tv::Log::Warning("Ride speed not known yet: riding at 1");
        speed = 1.0f;
    }
    if (self) self->scrollSpeed = speed;
    return speed;
}

void ScrollTexture::Awake() { instance = this; }

void ScrollTexture::Start() {
    instance = this;
    StartRoutine(StartSequence());
}

tv::Routine ScrollTexture::StartSequence() {
    co_await tv::NextFrame{};
    roadTransitionsScript = GetComponent<RoadTransitions>();
    // Cleared so that RideSpeed works the speed out afresh instead of returning what an earlier
    // call kept, which may be the fallback 1.
    scrollSpeed = 0.0f;
    scrollSpeed = RideSpeed();
    InvokeRepeating("Scroll", [this] { Scroll(); }, 0.1f, 0.025f);
}

void ScrollTexture::Scroll() {
    if (roadTransitionsScript && roadTransitionsScript->roadTransition) return;
    for (auto& m : materials)
        if (m) m->mainTextureOffset.x += tv::Time::deltaTime * scrollSpeed;
}

void ScrollTexture::OnDisable() {
    // The materials are shared, so the offset would otherwise stay in them after the ride.
    for (auto& m : materials)
        if (m) m->mainTextureOffset.x = 0.0f;
}

void ScrollTexture::OnDestroy() {
    // An instance that has since taken over is left in place.
    if (instance.get() == this) instance.Reset();
}
