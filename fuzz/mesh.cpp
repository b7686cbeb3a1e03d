// The mesh file reader: a mesh it gives is whole and finite.
#include <cmath>

#include "FuzzSupport.h"
#include "engine/render/MeshFile.h"

namespace {

// One NaN or infinite component is enough to fail the whole vector.
bool Finite(const tv::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using fuzz::Check;
    fuzz::Start();
    std::string error;
    const auto m = tv::MeshFile::Parse(std::string(fuzz::Bytes(data, size)), error);
    // Refusing the bytes is a valid answer, but only together with a reason in error.
    if (!m) {
        Check(!error.empty(), "a refused mesh says why");
        return 0;
    }
    const size_t n = m->vertices.size();
    // Has to come before the last loop, which uses a vertex index to read normals and uv as well.
    Check(m->normals.size() == n && m->uv.size() == n, "one normal and one uv per vertex");
    Check(m->indices.size() % 3 == 0, "indices are triangles");
    for (uint32_t i : m->indices) Check(i < n, "every index is a vertex");
    // The sum is taken in 64 bits so that a huge count cannot wrap round to a small end: in 32
    // bits, 4294967295 + 2 would come out as 1 and pass.
    for (const auto& s : m->subMeshes) Check(s.start + static_cast<uint64_t>(s.count) <= m->indices.size(), "submeshes lie inside");
    for (size_t i = 0; i < n; ++i) {
        Check(Finite(m->vertices[i]), "positions are finite");
        Check(Finite(m->normals[i]), "normals are finite");
        Check(std::isfinite(m->uv[i].x) && std::isfinite(m->uv[i].y), "uvs are finite");
    }
    return 0;
}
