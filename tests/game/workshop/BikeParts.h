#pragma once
// Small bikes built in code for the workshop tests: part templates and placeholders.
#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "game/vehicles/CarBuilder.h"
#include "game/workshop/SingleCar.h"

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

// A C_1 with its front wheel assembly (wheel on the brake shoes, shoes on the disc) and the
// carburettor, assembled in the active scene; nullptr when the build failed.
inline SingleCar* BuildFrontWheelBike() {
    PutPart("C1_K_Kolo", "Kolizja_Kolo");
    PutPart("C1_K_Szczeki", "Kolizja");
    PutPart("C1_K_Tarcza", "Kolizja");
    PutPart("C1_S_Gaznik", "Kolizja");
    tv::SceneObject* root = tv::SceneManager::ActiveScene()->CreateRoot("C_1");
    auto* builder = root->AddComponent<CarBuilder>();
    tv::SceneObject* k1 = Placeholder(root, "_K1", {0, 0.3f, 0.7f});
    Placeholder(k1, "C1_K_Kolo");
    Placeholder(k1, "C1_K_Szczeki");
    Placeholder(k1, "C1_K_Tarcza");
    Placeholder(Placeholder(root, "_S", {0, 0.4f, 0}), "C1_S_Gaznik");
    builder->Build();
    return builder->mCar ? builder->mCar->GetComponent<SingleCar>() : nullptr;
}
