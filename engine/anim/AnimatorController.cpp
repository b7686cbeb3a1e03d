/*
 * Builds a controller from JSON, turning every name into an index into the lists it fills. The
 * order of the sections matters: parameters come first, then states, then the default and the
 * transitions, because the later sections look names up in the lists already built. Problems that
 * it reports go to the caller's list and normally cost only the entry concerned, so a controller
 * can come back together with errors. Null comes back only when the root is not an object or when
 * no usable state is left.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

namespace tv {

using Json = nlohmann::json;

// Returns the first match, or -1. FromJson also calls this while the list is still growing, where
// it sees only the states accepted so far.
int AnimatorController::FindState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(const std::string& name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& j, std::vector<std::string>& errors) {
    if (!j.is_object()) {
        errors.push_back("controller is not an object");
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    // An unknown key is reported but does not stop the load, so a misspelt section shows up as an
    // error instead of vanishing silently. "comment" is accepted and ignored.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k != "parameters" && k != "default" && k != "states" && k != "transitions" && k != "comment")
            errors.push_back("unknown controller key " + k);
    }
    // Indexing a const Json needs the key to exist, hence the contains test before each access.
    if (j.contains("parameters")) {
        if (!j["parameters"].is_object()) errors.push_back("parameters is not an object of bools");
        else
            for (auto it = j["parameters"].begin(); it != j["parameters"].end(); ++it) {
                if (!it->is_boolean()) {
                    errors.push_back("parameter " + it.key() + " is not a bool");
                    continue;
                }
                // The library's default object type keeps keys sorted, so parameter indices follow
                // key order, not file order: { "b": true, "a": false } gives a index 0 and b index
                // 1.
                c->parameters.push_back({it.key(), it->get<bool>()});
            }
    }
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty()) {
        errors.push_back("controller without states");
        return nullptr;
    }
    for (auto& sj : j["states"]) {
        if (!sj.is_object() || !sj.contains("name") || !sj["name"].is_string()) {
            errors.push_back("state without a name");
            continue;
        }
        AnimState s;
        s.name = sj["name"].get<std::string>();
        // The first state of a name wins. Testing before the clip is read means that a duplicate
        // loads nothing.
        if (c->FindState(s.name) >= 0) {
            errors.push_back("state " + s.name + " twice");
            continue;
        }
        if (sj.contains("clip")) {
            const Json& cj = sj["clip"];
            if (cj.is_string()) {
                s.clip = AnimationClip::Load(cj.get<std::string>());
                // The state is kept without its clip, so transitions that name it still resolve.
                if (!s.clip) errors.push_back("clip not found: " + cj.get<std::string>());
            } else if (cj.is_object()) {
                std::vector<std::string> clipErrors;
                s.clip = AnimationClip::FromJson(cj, clipErrors);
                // An inline clip takes the name of its state.
                if (s.clip) s.clip->name = s.name;
                for (auto& e : clipErrors) errors.push_back("state " + s.name + ": " + e);
            } else if (!cj.is_null()) {
                errors.push_back("state " + s.name + ": clip is neither a path nor a clip");
            }
        }
        // Must follow the clip: its flag is the starting value, and the state's own "loop" then
        // overrides it. A looping clip with "loop": false gives a state that does not loop.
        s.loop = s.clip ? s.clip->loop : false;
        if (sj.contains("loop")) {
            if (sj["loop"].is_boolean()) s.loop = sj["loop"].get<bool>();
            else errors.push_back("state " + s.name + ": loop is not a bool");
        }
        if (sj.contains("speed")) {
            if (sj["speed"].is_number()) s.speed = sj["speed"].get<float>();
            else errors.push_back("state " + s.name + ": speed is not a number");
        }
        c->states.push_back(std::move(s));
    }
    // Every entry was rejected; the reasons are in errors already.
    if (c->states.empty()) return nullptr;
    if (j.contains("default")) {
        // A value that is not a string is treated like an unknown name. In both cases defaultState
        // stays 0, the first state that was accepted.
        int d = j["default"].is_string() ? c->FindState(j["default"].get<std::string>()) : -1;
        if (d < 0) errors.push_back("default state not found: " + j["default"].dump());
        else c->defaultState = d;
    }
    if (j.contains("transitions")) {
        if (!j["transitions"].is_array()) errors.push_back("transitions is not a list");
        else
            for (auto& tj : j["transitions"]) {
                if (!tj.is_object() || !tj.contains("to") || !tj["to"].is_string()) {
                    errors.push_back("transition without a target: " + tj.dump());
                    continue;
                }
                AnimTransition t;
                // Only accepted states can be found, so a state rejected above also costs the
                // transitions that lead to it or from it.
                t.to = c->FindState(tj["to"].get<std::string>());
                if (t.to < 0) {
                    errors.push_back("transition to an unknown state: " + tj["to"].dump());
                    continue;
                }
                const std::string from = tj.value("from", std::string("*"));
                // "*", "Any" and an absent "from" all leave t.from at -1, meaning any state.
                if (from != "*" && from != "Any") {
                    t.from = c->FindState(from);
                    if (t.from < 0) {
                        errors.push_back("transition from an unknown state: " + from);
                        continue;
                    }
                }
                bool ok = true;
                if (tj.contains("when")) {
                    if (!tj["when"].is_object()) ok = false;
                    else
                        for (auto it = tj["when"].begin(); it != tj["when"].end(); ++it) {
                            int p = c->FindParameter(it.key());
                            if (p < 0 || !it->is_boolean()) {
                                errors.push_back("transition condition on an unknown bool: " + it.key());
                                // One bad condition drops the whole transition, since without it
                                // the rest would fire more readily than the file asks. The loop
                                // goes on so that each bad condition gets reported.
                                ok = false;
                                continue;
                            }
                            t.conditions.push_back({p, it->get<bool>()});
                        }
                }
                if (tj.contains("exitTime")) {
                    // Negative means "no exit time" in AnimTransition, so a given value is
                    // clamped: -0.5 becomes 0 and still counts as an exit time.
                    if (tj["exitTime"].is_number()) t.exitTime = std::max(0.0f, tj["exitTime"].get<float>());
                    else ok = false;
                }
                // Nothing would hold such a transition back. An empty "when" object without an
                // exit time ends up here too.
                if (t.conditions.empty() && t.exitTime < 0.0f) {
                    errors.push_back("transition without conditions or exit time: " + tj.dump());
                    ok = false;
                }
                if (ok) c->transitions.push_back(std::move(t));
            }
    }
    return c;
}

} // namespace tv
