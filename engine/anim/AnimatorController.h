#pragma once
#include "engine/anim/AnimationClip.h"
#include "engine/assets/Resources.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace tv {

struct AnimState {
    std::string name;
    std::shared_ptr<AnimationClip> clip; // may be empty: the state holds still
    bool loop = false;
    float speed = 1.0f;
};

struct AnimCondition {
    int param = 0;
    bool value = true;
};

struct AnimTransition {
    int from = -1; // -1: from any state (never into the state that plays already)
    int to = 0;
    std::vector<AnimCondition> conditions;
    float exitTime = -1.0f; // normalised time of `from` the transition waits for; < 0: none
};

// A state machine over bool parameters: JSON "Animations/X.controller.json":
//   { "parameters": { "state": false },
//     "default": "Idle",
//     "states": [ { "name": "Idle" },
//                 { "name": "Show", "clip": "Animations/PanelShow" },
//                 { "name": "Hide", "clip": { ...inline clip... }, "speed": 1, "loop": false } ],
//     "transitions": [ { "from": "*", "to": "Show", "when": { "state": true } },
//                      { "from": "Show", "to": "Hide", "when": { "state": false } },
//                      { "from": "Intro", "to": "Idle", "exitTime": 1 } ] }
// A state's "loop" defaults to its clip's. Transitions are tried in file order.
class AnimatorController : public Resource {
public:
    struct Parameter {
        std::string name;
        bool defaultValue = false;
    };
    std::vector<Parameter> parameters;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    int defaultState = 0;

    int FindState(const std::string& name) const;
    int FindParameter(const std::string& name) const;

    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j, std::vector<std::string>& errors);
};

} // namespace tv
