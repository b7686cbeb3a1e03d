#pragma once
#include <cstdint>

namespace tv {

// Frame clock. The runner advances it once per frame; a fixed `--dt` makes runs deterministic.
class Time {
public:
    static float deltaTime;          // scaled
    static float unscaledDeltaTime;
    static float timeScale;
    static float time;               // scaled seconds since start
    static float unscaledTime;
    static float realtimeSinceStartup;
    static float fixedDeltaTime;
    static int64_t frameCount;

    // Runner: starts a frame with the given real elapsed seconds.
    static void Advance(float unscaledDt);
    static void Reset();
};

} // namespace tv
