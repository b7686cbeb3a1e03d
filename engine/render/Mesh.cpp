/*
 * Derives bounds and normals from a mesh's vertices and triangles, and releases the mesh's GPU
 * buffers when it is destroyed.
 */
#include "engine/render/Mesh.h"

#include "engine/render/Gpu.h"

namespace tv {

Mesh::~Mesh() { gpu::ReleaseMesh(this); }

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = Vec3(0.0f);
        return;
    }
    // Starting from a real vertex matters: starting from zero would stretch a mesh spanning x 5 to
    // 7 into 0 to 7.
    boundsMin = boundsMax = vertices[0];
    for (const Vec3& v : vertices) {
        boundsMin = glm::min(boundsMin, v);
        boundsMax = glm::max(boundsMax, v);
    }
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vec3(0.0f));
    const size_t n = vertices.size();
    // Leftover indices after the last whole triangle are ignored, and triangles naming a missing
    // vertex are skipped.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= n || b >= n || c >= n) continue;
        // Left-handed, clockwise front faces: the face normal is (b - a) x (c - a) as seen from the front.
        const Vec3 fn = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]); // area-weighted
        normals[a] += fn;
        normals[b] += fn;
        normals[c] += fn;
    }
    for (Vec3& v : normals) {
        const float len = glm::length(v);
        // Unused vertices and those with only flat triangles sum to about zero; they point up
        // instead of dividing by zero.
        v = len > 1e-12f ? v / len : Vec3(0, 1, 0);
    }
    MarkDirty();
}

} // namespace tv
