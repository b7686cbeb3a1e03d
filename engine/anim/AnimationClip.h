#pragma once
#include "engine/anim/AnimProperties.h"
#include "engine/anim/Easing.h"
#include "engine/assets/Resources.h"
#include "engine/core/Ref.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace tv {

struct AnimKey {
    float t = 0.0f;
    float v[4] = {0, 0, 0, 0};
};

// One property of one object over time. The object is found by `path` below the animator's
// object (empty: the animator's object itself).
struct AnimTrack {
    std::string path;
    std::string property;   // as written, e.g. "localPosition.x"
    const AnimProperty* prop = nullptr;
    int component = -1;     // -1: the whole value
    int size = 1;           // floats per key
    Ease ease = Ease::Linear;
    bool step = false;
    std::vector<AnimKey> keys; // sorted by time
};

// At time `t` the animator calls `handler` on the components of its own object that have it
// (only on `type` when given).
struct AnimEvent {
    float t = 0.0f;
    std::string handler;
    std::string type;
    std::string arg;
};

// A clip: JSON "Animations/X.anim.json", or inline in a controller:
//   { "length": 0.25, "loop": false,
//     "tracks": [ { "path": "Window", "property": "localScale", "ease": "outBack",
//                   "keys": [ { "t": 0, "v": [0.8, 0.8, 1] }, { "t": 0.25, "v": [1, 1, 1] } ] },
//                 { "property": "CanvasGroup.alpha", "keys": [ { "t": 0, "v": 0 }, { "t": 0.25, "v": 1 } ] } ],
//     "events": [ { "t": 0.25, "handler": "HideSilent" } ] }
// "property" may carry the path too: "Window/CanvasGroup.alpha". Without "length", the clip
// lasts until its last key or event.
class AnimationClip : public Resource {
public:
    float length = 0.0f;
    bool loop = false;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events; // sorted by time

    // Errors are appended to `errors`; a clip with errors still holds its good tracks.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& j, std::vector<std::string>& errors);
    static std::shared_ptr<AnimationClip> Load(const std::string& path);

    // Samples every track at time t onto the bound objects (one per track, empty ones skipped).
    void Sample(const std::vector<Ref<SceneObject>>& targets, float t) const;
    std::vector<Ref<SceneObject>> Bind(SceneObject* root, bool logMissing) const;
};

} // namespace tv
