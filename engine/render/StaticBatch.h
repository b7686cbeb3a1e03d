#pragma once
// Still geometry merged into few meshes. A renderer whose world matrix, mesh and materials have
// not changed for a few frames joins the batch of its look (the material without its colour,
// which goes into the vertex colours), its layer and its shadow receiving; the shadow pass has
// batches of its own, by layer. One that moves only with an object above it (a bike, a car, a
// piece of road) joins the batches of the nearest such object instead, merged in its space and
// drawn where it is. A renderer that moves, changes or goes away leaves its batches, and only those are
// merged again; it waits longer before it joins again each time it leaves.
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tv {
class MeshRenderer;

namespace detail {

// What a material draws like, its colour aside.
struct Look {
    const Texture* texture = nullptr;
    Vec4 uvst{1, 1, 0, 0};
    Vec3 emission{0.0f};
    float specular = 0.0f, smoothness = 0.0f;
    int renderQueue = 0;
    bool unlit = false, doubleSided = false;
    bool operator==(const Look&) const = default;
    static Look Of(const Material& m);
};

struct BatchMember {
    MeshRenderer* renderer;
    uint32_t subMesh;      // the sub-mesh drawn (all of the mesh in a shadow batch)
    uint32_t first, count; // its indices in the merged mesh
    Bounds bounds;         // box of the renderer, in the batch's space
};

struct StaticBatch {
    bool shadow = false; // depth only: every caster of the layer
    SceneObject* anchor = nullptr; // merged in its space; nullptr: in the world
    Ref<SceneObject> anchorRef;
    Look look;
    int layer = 0;
    bool receiveShadows = true;
    std::shared_ptr<Material> material; // the look, white
    std::shared_ptr<Mesh> mesh;         // colours baked in
    std::vector<BatchMember> members;   // in the order of the merged indices, near ones together
    bool dirty = true;
};

// Once a frame before the cameras: follows the renderers and merges the batches that changed.
void UpdateStaticBatches();
const std::vector<std::unique_ptr<StaticBatch>>& StaticBatches();
// Whether the batches draw sub-mesh `subMesh` of `r` (kShadowPart: its shadow).
constexpr uint32_t kShadowPart = 31;
bool InBatch(const MeshRenderer* r, uint32_t part);
// A renderer disabled or gone.
void ForgetRenderer(MeshRenderer* r);
// Drops every batch (the context closes).
void ClearStaticBatches();
// Frames a renderer must stay unchanged before it first joins.
constexpr int kStillFrames = 3;

} // namespace detail
} // namespace tv
