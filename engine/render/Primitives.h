#pragma once
#include "engine/render/Mesh.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace tv {

// Procedural meshes, centred on the origin, Y up, with normals and UVs (v up).
//   box       size [x, y, z] (1)
//   plane     size [x, z] (1), segments (1)          facing +Y
//   quad      size [x, y] (1)                         facing -Z (towards a camera looking +Z)
//   cylinder  radius (0.5), height (1), segments (24) axis Y, capped
//   cone      radius (0.5), height (1), segments (24) base at -height/2, tip at +height/2
//   sphere    radius (0.5), segments (24), rings (16)
//   torus     radius (0.5) to the tube centre, tube (0.2), segments (32), sides (16); ring in XZ
//   capsule   radius (0.5), height (2, tip to tip), segments (24), rings (8 per cap); axis Y
//   extrusion points [[x, y], ...] (a simple polygon in XY, either winding), depth (1) along Z
// A spec is a name ("box": all defaults) or {"primitive": "cylinder", "radius": 0.3, ...}.
// Meshes from specs are cached: equal specs give the same mesh, which must not be modified.
class Primitives {
public:
    static std::shared_ptr<Mesh> FromSpec(const nlohmann::json& spec, std::string& error);
    static bool IsPrimitiveName(const std::string& name);
    static void ClearCache();

    // New, uncached meshes.
    static std::shared_ptr<Mesh> Box(const Vec3& size);
    static std::shared_ptr<Mesh> Plane(const Vec2& size, int segments);
    static std::shared_ptr<Mesh> Quad(const Vec2& size);
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments);
    static std::shared_ptr<Mesh> Cone(float radius, float height, int segments);
    static std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings);
    static std::shared_ptr<Mesh> Torus(float radius, float tube, int segments, int sides);
    static std::shared_ptr<Mesh> Capsule(float radius, float height, int segments, int rings);
    // nullptr when the outline is not a simple polygon of 3 or more points.
    static std::shared_ptr<Mesh> Extrusion(const std::vector<Vec2>& outline, float depth);
};

} // namespace tv
