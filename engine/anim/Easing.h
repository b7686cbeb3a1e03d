#pragma once
#include <optional>
#include <string>

namespace tv {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

class Easing {
public:
    // t in 0..1 (clamped); 0 maps to 0 and 1 to 1. Back and elastic overshoot in between.
    static float Evaluate(Ease e, float t);
    // Content names: "linear", "inQuad", "outQuad", "inOutQuad", ... "inOutBounce".
    static std::optional<Ease> Parse(const std::string& name);
    static const char* Name(Ease e);
};

} // namespace tv
