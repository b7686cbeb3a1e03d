/*
 * Maps property names to getters and setters that work on plain floats, and fills in the engine's
 * four. The clip parser calls Find while a clip loads and keeps the pointer; sampling then writes
 * through set, and reads through get first when a track drives a single component. A property must
 * therefore be registered before a clip that uses it is loaded.
 */
#include "engine/anim/AnimProperties.h"

#include <map>

namespace tv {
namespace {
// Map nodes don't move on insertion, so pointers handed out by Find stay valid while more
// properties are registered.
std::map<std::string, AnimProperty>& Table() {
    static std::map<std::string, AnimProperty> t;
    return t;
}

AnimProperty Vec3Property(Vec3 (*get)(SceneObject*), void (*set)(SceneObject*, const Vec3&)) {
    AnimProperty p;
    p.size = 3;
    p.get = [get](SceneObject* o, float* out) {
        Vec3 v = get(o);
        out[0] = v.x, out[1] = v.y, out[2] = v.z;
        return true;
    };
    p.set = [set](SceneObject* o, const float* in) {
        set(o, Vec3(in[0], in[1], in[2]));
        return true;
    };
    return p;
}
} // namespace

// Registering a known name replaces its value in place: tracks that already point to it use the
// new functions, and repeating RegisterBuiltIns adds no duplicates.
void AnimProperties::Register(const std::string& name, AnimProperty property) { Table()[name] = std::move(property); }

const AnimProperty* AnimProperties::Find(const std::string& name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : &it->second;
}

void AnimProperties::RegisterBuiltIns() {
    AnimProperty active;
    active.size = 1;
    active.discrete = true;
    active.get = [](SceneObject* o, float* out) {
        out[0] = o->activeSelf() ? 1.0f : 0.0f;
        return true;
    };
    active.set = [](SceneObject* o, const float* in) {
        // Floats become a switch at one half: 0.5 turns the object on, 0.4 turns it off.
        o->SetActive(in[0] >= 0.5f);
        return true;
    };
    Register("active", active);
    Register("localPosition", Vec3Property([](SceneObject* o) { return o->transform().localPosition; },
                                           [](SceneObject* o, const Vec3& v) { o->transform().localPosition = v; }));
    Register("localScale", Vec3Property([](SceneObject* o) { return o->transform().localScale; },
                                        [](SceneObject* o, const Vec3& v) { o->transform().localScale = v; }));
    // Set as given (not read back through a quaternion) so tracks through 360 stay continuous.
    Register("localEulerAngles",
             Vec3Property([](SceneObject* o) { return o->transform().localEulerAngles(); },
                          [](SceneObject* o, const Vec3& v) { o->transform().SetLocalEulerAngles(v); }));
}

} // namespace tv
