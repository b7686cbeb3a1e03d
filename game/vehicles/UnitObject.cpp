/*
 * Shows the state of a part by changing what its renderer draws with: some setters put on a shared
 * material, others only change the colour of the renderer's own one. With no renderer the setters
 * do nothing.
 */
#include "game/vehicles/UnitObject.h"

#include "game/core/Content.h"

const tv::Color UnitObject::kDestroyed{60.0f / 255.0f, 40.0f / 255.0f, 30.0f / 255.0f, 1.0f};

UnitObject::UnitObject(tv::MeshRenderer* renderer) {
    if (!renderer) return;
    mObject.Reset(renderer->gameObject());
    mRenderer.Reset(renderer);
    // This is what SetBase restores, so the object must be made while the renderer still wears its
    // normal material.
    mMaterial = renderer->sharedMaterial();
}

void UnitObject::SetShared(const std::shared_ptr<tv::Material>& material) {
    if (auto* r = mRenderer.get()) r->SetSharedMaterial(material);
}

void UnitObject::Tint(const tv::Color& color) {
    auto* r = mRenderer.get();
    if (!r) return;
    if (auto m = r->material()) m->color = color;
}

void UnitObject::SetBase() { SetShared(mMaterial); }
void UnitObject::SetSelected() { SetShared(Content::mMaterialSelected); }
void UnitObject::SetDetachAttach() { SetShared(Content::mMaterialDetachAttach); }
void UnitObject::SetNeedDetach() { SetShared(Content::mMaterialNeedDetach); }
void UnitObject::SetMissing() { SetShared(Content::mMaterialMissing); }
void UnitObject::SetDetached() { SetShared(Content::mMaterialDetached); }

void UnitObject::SetDiagnosed(const tv::Color& color) {
    // The material goes on before the tint, because the tint colours whatever the renderer holds
    // at that moment.
    SetShared(Content::mMaterialDiagnosed);
    Tint(color);
}

void UnitObject::SetDestroyed() { Tint(kDestroyed); }
void UnitObject::SetCustomColor(const tv::Color& color) { Tint(color); }
