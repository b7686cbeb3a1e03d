#pragma once
#include "engine/render/Mesh.h"

#include <memory>
#include <string>

namespace tv {

// Mesh files ("X.mesh.json"): flat arrays of numbers, written by the content generators.
//   {"positions": [x, y, z, ...], "normals": [...], "uvs": [u, v, ...], "indices": [a, b, c, ...],
//    "submeshes": [[start, count], ...]}
// normals, uvs and submeshes are optional; normals are computed when absent.
class MeshFile {
public:
    // nullptr with `error` set when the text is no valid mesh.
    static std::shared_ptr<Mesh> Parse(const std::string& text, std::string& error);
};

// Resource loader for Mesh (".mesh.json"). Called by RegisterRenderTypes.
void RegisterMeshFileLoader();

} // namespace tv
