#pragma once
#include "engine/core/Scene.h"

#include <functional>
#include <string>

namespace tv {

// A property a clip track can animate. Values are 1 to 4 floats.
struct AnimProperty {
    int size = 1;
    // Both return false when the object lacks what the property belongs to.
    std::function<bool(SceneObject*, float* out)> get;
    std::function<bool(SceneObject*, const float* in)> set;
    bool discrete = false; // stepped between keys, never interpolated ("active")
};

// Properties by name. The engine's own: "active", "localPosition", "localScale",
// "localEulerAngles". Other modules register theirs ("CanvasGroup.alpha", "anchoredPosition").
// A track may name one component with a suffix: "localPosition.x", "color.a".
class AnimProperties {
public:
    static void Register(const std::string& name, AnimProperty property);
    static const AnimProperty* Find(const std::string& name);
    static void RegisterBuiltIns();
};

} // namespace tv
