#pragma once
#include "engine/core/Types.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <vector>

namespace tv {

// Draws a mesh with one material per sub-mesh.
//   { "type": "MeshRenderer", "mesh": "box" | {"primitive": "cylinder", ...} | "Meshes/Path",
//     "materials": ["Materials/Paint", { "color": [1, 0, 0, 1] }], "castShadows": true }
// "material" (one entry) is short for a one-element "materials".
class MeshRenderer : public Component {
    TV_COMPONENT(MeshRenderer)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Custom("mesh", &MeshRenderer::ReadMesh);
        b.Custom("materials", &MeshRenderer::ReadMaterials);
        b.Custom("material", &MeshRenderer::ReadMaterial);
        b.Field("castShadows", &MeshRenderer::castShadows);
        b.Field("receiveShadows", &MeshRenderer::receiveShadows);
    }

    // A mesh file named by a renderer that is built inactive is read when the renderer is first enabled,
    // or when sharedMesh() asks for it.
    std::shared_ptr<Mesh> mesh;
    // The materials as assigned (shared resources or this renderer's own copies).
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    bool castShadows = true;
    bool receiveShadows = true;
    // Kept by the renderer: bit i set, sub-mesh i is drawn merged with other still geometry
    // (bit 31: its shadow).
    uint32_t batchedParts = 0;

    // The mesh, read first if it was left for later.
    const std::shared_ptr<Mesh>& sharedMesh() const;

    // First material, as assigned; never copies.
    std::shared_ptr<Material> sharedMaterial() const;
    // Replaces the first material (the renderer's own copy, if any, is dropped).
    void SetSharedMaterial(std::shared_ptr<Material> m);
    void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }
    // This renderer's own copy of the first material: made on the first call (from whatever
    // material is assigned then), the same copy afterwards until another material is assigned.
    std::shared_ptr<Material> material();
    // Own copies of every material.
    std::vector<std::shared_ptr<Material>> materials();
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> m);
    // True when slot i holds this renderer's own copy.
    bool HasOwnCopy(size_t i = 0) const;

    // The material drawn for sub-mesh i (the last one repeats; the default look without any).
    const std::shared_ptr<Material>& MaterialFor(size_t subMesh) const;

    // World-space box of the mesh.
    Bounds bounds() const;

    static const std::vector<MeshRenderer*>& allRenderers();

    ~MeshRenderer() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool ReadMesh(const Json& j, LoadContext& ctx);
    bool ReadMaterials(const Json& j, LoadContext& ctx);
    bool ReadMaterial(const Json& j, LoadContext& ctx);
    std::vector<std::shared_ptr<Material>> mOwn; // own copies, by slot (nullptr: none)
    mutable std::string mPendingMesh, mPendingFile; // a mesh file to read when needed
};

// A material reference in JSON: a resource path or an inline object. nullptr on failure (logged into ctx).
std::shared_ptr<Material> ReadMaterialRef(const Json& j, LoadContext& ctx, const std::string& where);

} // namespace tv
