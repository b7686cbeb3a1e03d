#pragma once
// Small bikes built in code for the workshop tests: part templates and placeholders.
#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"

// A part template "Parts/C_1/<model>": a box with one collision child named `collider`.
inline void PutPart(const std::string& model, const std::string& collider) {
    auto t = std::make_shared<tv::Template>();
    t->json = {{"name", model},
               {"components", {{{"type", "MeshRenderer"}, {"mesh", "box"}}}},
               {"children", {{{"name", collider}, {"components", {{{"type", "MeshRenderer"}, {"mesh", "box"}}}}}}}};
    tv::Resources::Put<tv::Template>("Parts/C_1/" + model, t);
}

inline tv::SceneObject* Placeholder(tv::SceneObject* parent, const std::string& name, tv::Vec3 pos = tv::Vec3(0.0f)) {
    tv::SceneObject* o = parent->CreateChild(name);
    o->transform().localPosition = pos;
    return o;
}
