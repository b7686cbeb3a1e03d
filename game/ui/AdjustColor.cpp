/*
 * Tints the materials of a group of objects, skipping those without a renderer or material.
 */
#include "game/ui/AdjustColor.h"

#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"

void AdjustColor::SetColor() {
    if (CollorList.empty()) return;
    // Drawn once before the loop, so the whole group shares one colour.
    const tv::Color color = CollorList[static_cast<size_t>(tv::Random::Range(0, static_cast<int>(CollorList.size())))];
    for (auto& ref : objectCtoCahngeColor) {
        tv::SceneObject* o = ref.get();
        auto* renderer = o ? o->GetComponent<tv::MeshRenderer>() : nullptr;
        if (!renderer) continue;
        if (auto material = renderer->material()) material->color = color;
    }
}
