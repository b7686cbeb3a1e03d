#pragma once
#include "engine/assets/Resources.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

// Triangle mesh, CPU side. The GL backend uploads it on first draw and after MarkDirty().
class Mesh : public Resource {
public:
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv;
    std::vector<Color> colors;     // optional, per vertex
    std::vector<uint32_t> indices; // triangles
    // Sub-meshes: ranges of `indices`, one material each. Empty: one sub-mesh of all indices.
    struct SubMesh {
        uint32_t start = 0, count = 0;
    };
    std::vector<SubMesh> subMeshes;

    Vec3 boundsMin{0.0f}, boundsMax{0.0f};
    void RecalculateBounds();
    void RecalculateNormals();
    void MarkDirty() { ++revision; }
    uint64_t revision = 1;
    uint32_t gpuHandle = 0; // backend's
    uint64_t gpuRevision = 0;
    ~Mesh() override;
};

} // namespace tv
