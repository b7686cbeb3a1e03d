/*
 * Parses clip JSON into tracks and events, and writes the tracks' values at a given time onto
 * objects. FromJson checks each track and event on its own, so a bad one is reported and dropped
 * while the others stay. Bind then finds one object per track below a root, and Sample evaluates
 * each track and sets its property there. The bound list matches the tracks by index, so it
 * belongs to the clip that made it. Events are only stored and sorted here; the animator fires
 * them.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#include <algorithm>

namespace tv {
namespace {

using Json = nlohmann::json;

// Position and colour letters share the indices 0 to 3. The caller also checks the index against
// the property's size, so "localPosition.w" (3, with size 3) is refused.
int ComponentIndex(const std::string& s) {
    if (s == "x" || s == "r") return 0;
    if (s == "y" || s == "g") return 1;
    if (s == "z" || s == "b") return 2;
    if (s == "w" || s == "a") return 3;
    return -1;
}

// A bare bool or number fits only a one-float value; anything else must be a list of exactly
// `size` numbers. On failure `out` may be partly written.
bool ReadValue(const Json& j, int size, float* out) {
    if (j.is_boolean() && size == 1) {
        out[0] = j.get<bool>() ? 1.0f : 0.0f;
        return true;
    }
    if (j.is_number() && size == 1) {
        out[0] = j.get<float>();
        return true;
    }
    if (!j.is_array() || static_cast<int>(j.size()) != size) return false;
    for (int i = 0; i < size; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

// Fills `tr` as it goes, so after a false return it is incomplete and must be dropped; `why` then
// holds the reason.
bool ParseTrack(const Json& tj, AnimTrack& tr, std::string& why) {
    if (!tj.is_object() || !tj.contains("property") || !tj["property"].is_string()) {
        why = "track without a property";
        return false;
    }
    std::string prop = tj["property"].get<std::string>();
    std::string path = tj.value("path", std::string());
    // The path inside the property is appended to the track's own: path "Window" with property
    // "Title/localPosition.x" becomes "Window/Title" and "localPosition.x".
    if (auto slash = prop.find_last_of('/'); slash != std::string::npos) {
        path = path.empty() ? prop.substr(0, slash) : path + "/" + prop.substr(0, slash);
        prop = prop.substr(slash + 1);
    }
    tr.path = path;
    tr.property = prop;
    tr.prop = AnimProperties::Find(prop);
    // The full name is tried first, so a registered name that contains a dot, such as
    // "CanvasGroup.alpha", is not taken for a component of something else.
    if (!tr.prop) {
        // "localPosition.x": a component of a known property.
        auto dot = prop.find_last_of('.');
        if (dot != std::string::npos) {
            int c = ComponentIndex(prop.substr(dot + 1));
            const AnimProperty* base = AnimProperties::Find(prop.substr(0, dot));
            if (base && c >= 0 && c < base->size) {
                tr.prop = base;
                tr.component = c;
            }
        }
    }
    if (!tr.prop) {
        why = "unknown property " + prop;
        return false;
    }
    // Must be set before the keys are read, because ReadValue checks each key against it. A
    // component track has one float per key whatever the size of its property.
    tr.size = tr.component >= 0 ? 1 : tr.prop->size;
    tr.step = tr.prop->discrete;
    if (tj.contains("ease")) {
        const std::string e = tj["ease"].is_string() ? tj["ease"].get<std::string>() : "";
        // "step" is a flag, not a curve. A discrete property is already stepped, and naming
        // another ease doesn't change that.
        if (e == "step") tr.step = true;
        else if (auto ease = Easing::Parse(e)) tr.ease = *ease;
        else {
            why = "unknown ease " + tj["ease"].dump();
            return false;
        }
    }
    if (!tj.contains("keys") || !tj["keys"].is_array() || tj["keys"].empty()) {
        why = "track " + prop + " without keys";
        return false;
    }
    for (auto& kj : tj["keys"]) {
        AnimKey k;
        if (!kj.is_object() || !kj.contains("t") || !kj["t"].is_number() || !kj.contains("v") ||
            !ReadValue(kj["v"], tr.size, k.v)) {
            why = "bad key in track " + prop + ": " + kj.dump();
            return false;
        }
        k.t = std::max(0.0f, kj["t"].get<float>());
        tr.keys.push_back(k);
    }
    // Stable, so keys at the same time keep their file order. Two such keys make a jump: the curve
    // runs to the first and goes on from the second.
    std::stable_sort(tr.keys.begin(), tr.keys.end(), [](const AnimKey& a, const AnimKey& b) { return a.t < b.t; });
    return true;
}

// Needs at least one key and keys sorted by time, both ensured by ParseTrack. Before the first key
// and after the last, the end value is held.
void Evaluate(const AnimTrack& tr, float t, float* out) {
    const auto& k = tr.keys;
    if (t <= k.front().t || k.size() == 1) {
        std::copy(k.front().v, k.front().v + tr.size, out);
        return;
    }
    if (t >= k.back().t) {
        std::copy(k.back().v, k.back().v + tr.size, out);
        return;
    }
    size_t i = 1;
    while (i < k.size() && k[i].t < t) ++i;
    const AnimKey& a = k[i - 1];
    const AnimKey& b = k[i];
    // A stepped track holds the earlier key until t reaches the later one. The time test keeps a
    // zero span out of the division below.
    if (tr.step || b.t <= a.t) {
        std::copy((t >= b.t ? b : a).v, (t >= b.t ? b : a).v + tr.size, out);
        return;
    }
    // With keys 0.8 at t 0 and 1 at t 0.25, a linear track at t 0.125 has f = 0.5 and gives 0.9.
    const float f = Easing::Evaluate(tr.ease, (t - a.t) / (b.t - a.t));
    for (int c = 0; c < tr.size; ++c) out[c] = a.v[c] + (b.v[c] - a.v[c]) * f;
}

} // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& j, std::vector<std::string>& errors) {
    if (!j.is_object()) {
        errors.push_back("clip is not an object");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    // An unknown key is reported, which exposes typing errors, but doesn't reject the clip.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key != "length" && key != "loop" && key != "tracks" && key != "events" && key != "comment")
            errors.push_back("unknown clip key " + key);
    }
    if (j.contains("loop")) {
        if (j["loop"].is_boolean()) clip->loop = j["loop"].get<bool>();
        else errors.push_back("loop is not a bool");
    }
    float last = 0.0f;
    if (j.contains("tracks")) {
        if (!j["tracks"].is_array()) errors.push_back("tracks is not a list");
        else
            for (auto& tj : j["tracks"]) {
                AnimTrack tr;
                std::string why;
                if (!ParseTrack(tj, tr, why)) {
                    errors.push_back(why);
                    continue;
                }
                // The keys are sorted by now, so the last one has the track's latest time.
                last = std::max(last, tr.keys.back().t);
                clip->tracks.push_back(std::move(tr));
            }
    }
    if (j.contains("events")) {
        if (!j["events"].is_array()) errors.push_back("events is not a list");
        else
            for (auto& ej : j["events"]) {
                if (!ej.is_object() || !ej.contains("t") || !ej["t"].is_number() || !ej.contains("handler") ||
                    !ej["handler"].is_string() || ej["handler"].get<std::string>().empty()) {
                    errors.push_back("bad event: " + ej.dump());
                    continue;
                }
                AnimEvent e;
                e.t = std::max(0.0f, ej["t"].get<float>());
                e.handler = ej["handler"].get<std::string>();
                if (ej.contains("type") && ej["type"].is_string()) e.type = ej["type"].get<std::string>();
                // An argument that isn't a string is kept as its JSON text: 5 becomes "5" and true
                // becomes "true".
                if (ej.contains("arg")) e.arg = ej["arg"].is_string() ? ej["arg"].get<std::string>() : ej["arg"].dump();
                last = std::max(last, e.t);
                clip->events.push_back(std::move(e));
            }
        // Stable, so events at the same time fire in the order they are written.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const AnimEvent& a, const AnimEvent& b) { return a.t < b.t; });
    }
    // Without a valid "length", the latest key or event decides: keys up to 0.25 and an event at
    // 0.4 give 0.4. A given length wins even when it is shorter.
    clip->length = last;
    if (j.contains("length")) {
        if (j["length"].is_number() && j["length"].get<float>() >= 0.0f) clip->length = j["length"].get<float>();
        else errors.push_back("bad length " + j["length"].dump());
    }
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::Load(const std::string& path) { return Resources::Load<AnimationClip>(path); }

// Adds an empty entry for an object it can't find, since leaving it out would shift the later
// tracks onto wrong objects. With a null root all entries are empty and nothing is logged.
std::vector<Ref<SceneObject>> AnimationClip::Bind(SceneObject* root, bool logMissing) const {
    std::vector<Ref<SceneObject>> out;
    out.reserve(tracks.size());
    for (auto& tr : tracks) {
        SceneObject* o = !root ? nullptr : tr.path.empty() ? root : root->Find(tr.path);
        if (!o && logMissing && root)
            Log::Warning("Animation " + (name.empty() ? std::string("clip") : name) + ": no object " + tr.path +
                         " under " + root->Path());
        out.emplace_back(o);
    }
    return out;
}

void AnimationClip::Sample(const std::vector<Ref<SceneObject>>& targets, float t) const {
    const size_t n = std::min(targets.size(), tracks.size());
    for (size_t i = 0; i < n; ++i) {
        SceneObject* o = targets[i].get();
        if (!o) continue;
        const AnimTrack& tr = tracks[i];
        float v[4] = {0, 0, 0, 0};
        Evaluate(tr, t, v);
        if (tr.component >= 0) {
            // The setter takes the whole value, so the other components are read and written back:
            // 5 for "localPosition.x" over (1, 2, 3) sets (5, 2, 3). Separate x and y tracks on
            // one object can thus work together.
            float whole[4] = {0, 0, 0, 0};
            if (!tr.prop->get || !tr.prop->get(o, whole)) continue;
            whole[tr.component] = v[0];
            tr.prop->set(o, whole);
        } else {
            tr.prop->set(o, v);
        }
    }
}

} // namespace tv
