/*
 * Computes easing curves and converts between Ease values and their content names. Evaluate
 * depends only on its arguments, while Parse and Name share one table indexed by the enum's
 * numeric value. The three bounce curves are all built from a single helper by mirroring and
 * scaling it.
 */
#include "engine/anim/Easing.h"

#include "engine/math/Math.h"

#include <cmath>

namespace tv {
namespace {

// The order must match the Ease declaration, because Parse and Name cast between index and enum.
// An entry added to only one of them shifts the names after it.
constexpr const char* kNames[] = {
    "linear",    "inQuad",     "outQuad",      "inOutQuad", "inCubic",   "outCubic",   "inOutCubic",
    "inSine",    "outSine",    "inOutSine",    "inBack",    "outBack",   "inOutBack",  "inElastic",
    "outElastic", "inOutElastic", "inBounce",  "outBounce", "inOutBounce",
};
constexpr int kCount = sizeof(kNames) / sizeof(kNames[0]);

// Four parabolas of equal steepness, each shifted and lifted so that neighbours meet at height 1.
// For t = 0.5 the second applies: t becomes about -0.045, and 7.5625 * t * t + 0.75 gives
// 0.765625.
float OutBounce(float t) {
    const float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1.0f / d1) return n1 * t * t;
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

} // namespace

float Easing::Evaluate(Ease e, float t) {
    t = math::Clamp01(t);
    // The ends are returned exactly because some formulas miss them: InElastic would give about
    // -0.0005 at 0.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float pi = math::kPi;
    // c3 = c1 + 1 makes the back curves end at 1, as c3 - c1 = 1. A larger c1 overshoots further.
    const float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1.0f;
    const float c4 = 2.0f * pi / 3.0f, c5 = 2.0f * pi / 4.5f;
    switch (e) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
    case Ease::InSine: return 1.0f - std::cos(t * pi / 2.0f);
    case Ease::OutSine: return std::sin(t * pi / 2.0f);
    case Ease::InOutSine: return -(std::cos(pi * t) - 1.0f) / 2.0f;
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
    case Ease::InOutBack:
        // Dips below 0 in the first half and rises above 1 in the second: t = 0.25 gives about
        // -0.1.
        return t < 0.5f ? (std::pow(2.0f * t, 2.0f) * ((c2 + 1.0f) * 2.0f * t - c2)) / 2.0f
                        : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c2 + 1.0f) * (t * 2.0f - 2.0f) + c2) + 2.0f) / 2.0f;
    case Ease::InElastic: return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c4);
    case Ease::OutElastic: return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
    case Ease::InOutElastic:
        return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f
                        : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f + 1.0f;
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
        // Each half runs the helper at double speed and half height: t = 0.25 gives (1 - 0.765625)
        // / 2, about 0.117.
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value outside the enum, which is treated as linear.
    return t;
}

std::optional<Ease> Easing::Parse(const std::string& name) {
    // The match is exact, including case; an unknown name gives nullopt, so the caller can tell it
    // from "linear".
    for (int i = 0; i < kCount; ++i)
        if (name == kNames[i]) return static_cast<Ease>(i);
    return std::nullopt;
}

const char* Easing::Name(Ease e) {
    const int i = static_cast<int>(e);
    return i >= 0 && i < kCount ? kNames[i] : "linear";
}

} // namespace tv
