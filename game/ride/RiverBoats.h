/*
 * Takes its boat templates and count bounds from scene data through Reflect. Start fills moveBoats
 * with the boats it makes, and Update moves them; that list is runtime state and is not reflected.
 */
#pragma once
#include "engine/assets/Resources.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"

#include <memory>
#include <vector>

// Boats drifting on the river beside the road.
class RiverBoats : public tv::Component {
    TV_COMPONENT(RiverBoats)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Field("boats", &RiverBoats::boats);
        b.Field("minBoats", &RiverBoats::minBoats);
        b.Field("maxBoats", &RiverBoats::maxBoats);
    }

    std::vector<std::shared_ptr<tv::Template>> boats;
    int minBoats = 0;
    int maxBoats = 0;
    std::vector<tv::Ref<tv::SceneObject>> moveBoats;

    void Start() override;
    void Update() override;
};
