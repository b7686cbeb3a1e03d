/*
 * Keeps a scaled and a real-time clock, both moved by one Advance per frame.
 */
#include "engine/core/Time.h"

namespace tv {

float Time::deltaTime = 0.0f;
float Time::unscaledDeltaTime = 0.0f;
float Time::timeScale = 1.0f;
float Time::time = 0.0f;
float Time::unscaledTime = 0.0f;
float Time::realtimeSinceStartup = 0.0f;
float Time::fixedDeltaTime = 0.02f;
int64_t Time::frameCount = 0;

void Time::Advance(float unscaledDt) {
    if (unscaledDt < 0.0f) unscaledDt = 0.0f;
    unscaledDeltaTime = unscaledDt;
    // A negative timeScale counts as 0, so it stops scaled time; 0.02 s at scale 0.5 adds 0.01.
    deltaTime = unscaledDt * (timeScale < 0.0f ? 0.0f : timeScale);
    time += deltaTime;
    unscaledTime += unscaledDt;
    realtimeSinceStartup += unscaledDt;
    ++frameCount;
}

// fixedDeltaTime keeps its current value.
void Time::Reset() {
    deltaTime = unscaledDeltaTime = 0.0f;
    timeScale = 1.0f;
    time = unscaledTime = realtimeSinceStartup = 0.0f;
    frameCount = 0;
}

} // namespace tv
