/*
 * Collects frame rates until updateInterval has run out, then shows their mean and starts again.
 */
#include "game/ui/FPS.h"

#include "engine/core/Time.h"
#include "game/core/Helper.h"

#include <cstdio>

void FPS::Awake() { mFps = GetComponent<tv::Text>(); }

void FPS::Start() { timeleft = updateInterval; }

void FPS::Update() {
    // Frames as they pass on the screen, weighted by the game's time scale.
    const float dt = tv::Time::unscaledDeltaTime;
    timeleft -= dt;
    // Sums each frame's own rate, so the result is a mean of rates: frames of 0.01 s and 0.04 s
    // give (100 + 25) / 2 = 62.5, not 2 / 0.05 = 40.
    if (dt > 0.0f) accum += tv::Time::timeScale / dt;
    ++frames;
    if (timeleft > 0.0f) return;
    const float rate = frames > 0 ? accum / static_cast<float>(frames) : 0.0f;
    if (tv::Text* text = mFps.get()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f FPS", rate);
        text->SetText(std::string(buf) + "\nTime: " + Helper::ToTime(tv::Time::time));
        if (rate < 10.0f) text->color = {1.0f, 0.0f, 0.0f, 1.0f};
        else if (rate < 30.0f) text->color = {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
        else text->color = {0.0f, 1.0f, 0.0f, 1.0f};
    }
    timeleft = updateInterval;
    accum = 0.0f;
    frames = 0;
}
