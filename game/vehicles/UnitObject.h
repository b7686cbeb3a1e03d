#pragma once
#include <memory>

#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"

// One renderer of a part: remembers the part's own material and switches the renderer between it,
// the shared state materials and tints of its own copy.
class UnitObject {
public:
    explicit UnitObject(tv::MeshRenderer* renderer);

    tv::Ref<tv::SceneObject> mObject;
    tv::Ref<tv::MeshRenderer> mRenderer;
    std::shared_ptr<tv::Material> mMaterial;

    void SetBase();
    void SetSelected();
    void SetDetachAttach();
    void SetNeedDetach();
    void SetMissing();
    void SetDetached();
    void SetDiagnosed(const tv::Color& color);
    void SetDestroyed();
    void SetCustomColor(const tv::Color& color);

    static const tv::Color kDestroyed;

private:
    void SetShared(const std::shared_ptr<tv::Material>& material);
    void Tint(const tv::Color& color);
};
