#include "engine/render/MeshFile.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace tv {
namespace {

bool ReadNumbers(const nlohmann::json& j, const char* key, size_t group, std::vector<float>& out, std::string& error) {
    if (!j.contains(key)) return true;
    const auto& a = j[key];
    if (!a.is_array() || a.size() % group != 0) {
        error = std::string(key) + " is not a list of " + std::to_string(group) + "-number groups";
        return false;
    }
    out.reserve(a.size());
    for (const auto& v : a) {
        // Finite as a float too: 1e300 is a finite double.
        const double d = v.is_number() ? v.get<double>() : 0.0;
        if (!v.is_number() || !(std::fabs(d) <= std::numeric_limits<float>::max())) {
            error = std::string(key) + " holds a value that is no finite number";
            return false;
        }
        out.push_back(static_cast<float>(d));
    }
    return true;
}

} // namespace

std::shared_ptr<Mesh> MeshFile::Parse(const std::string& text, std::string& error) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "positions" && it.key() != "normals" && it.key() != "uvs" && it.key() != "indices" &&
            it.key() != "submeshes") {
            error = "unknown key " + it.key();
            return nullptr;
        }
    if (!j.contains("positions") || !j.contains("indices")) {
        error = "positions and indices are required";
        return nullptr;
    }
    std::vector<float> pos, nrm, uv;
    if (!ReadNumbers(j, "positions", 3, pos, error) || !ReadNumbers(j, "normals", 3, nrm, error) ||
        !ReadNumbers(j, "uvs", 2, uv, error))
        return nullptr;
    const size_t count = pos.size() / 3;
    if (!nrm.empty() && nrm.size() != pos.size()) {
        error = "normals do not match the positions";
        return nullptr;
    }
    if (!uv.empty() && uv.size() / 2 != count) {
        error = "uvs do not match the positions";
        return nullptr;
    }
    const auto& ij = j["indices"];
    if (!ij.is_array() || ij.size() % 3 != 0) {
        error = "indices is not a list of triangles";
        return nullptr;
    }
    auto m = std::make_shared<Mesh>();
    m->indices.reserve(ij.size());
    for (const auto& v : ij) {
        if (!v.is_number_unsigned() || v.get<uint64_t>() >= count) {
            error = "an index is not a vertex of the mesh";
            return nullptr;
        }
        m->indices.push_back(static_cast<uint32_t>(v.get<uint64_t>()));
    }
    if (j.contains("submeshes")) {
        const auto& sj = j["submeshes"];
        if (!sj.is_array()) {
            error = "submeshes is not a list";
            return nullptr;
        }
        for (const auto& s : sj) {
            if (!s.is_array() || s.size() != 2 || !s[0].is_number_unsigned() || !s[1].is_number_unsigned()) {
                error = "a submesh is not [start, count]";
                return nullptr;
            }
            const uint64_t start = s[0].get<uint64_t>(), n = s[1].get<uint64_t>();
            if (start % 3 != 0 || n % 3 != 0 || start > m->indices.size() || n > m->indices.size() - start) {
                error = "a submesh lies outside the triangles";
                return nullptr;
            }
            m->subMeshes.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(n)});
        }
    }
    m->vertices.resize(count);
    for (size_t i = 0; i < count; ++i) m->vertices[i] = Vec3(pos[3 * i], pos[3 * i + 1], pos[3 * i + 2]);
    if (!uv.empty()) {
        m->uv.resize(count);
        for (size_t i = 0; i < count; ++i) m->uv[i] = Vec2(uv[2 * i], uv[2 * i + 1]);
    } else {
        m->uv.assign(count, Vec2(0.0f));
    }
    if (!nrm.empty()) {
        m->normals.resize(count);
        for (size_t i = 0; i < count; ++i) m->normals[i] = Vec3(nrm[3 * i], nrm[3 * i + 1], nrm[3 * i + 2]);
    } else {
        m->RecalculateNormals();
        // Positions so far apart that their normals overflow.
        for (const Vec3& n : m->normals)
            if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z)) {
                error = "positions too large to compute normals";
                return nullptr;
            }
    }
    m->RecalculateBounds();
    return m;
}

void RegisterMeshFileLoader() {
    Resources::RegisterLoader<Mesh>({".mesh.json"}, [](const std::string& file, const std::string&) {
        auto text = Files::ReadAll(file);
        if (!text) return std::shared_ptr<Mesh>();
        std::string error;
        auto m = MeshFile::Parse(*text, error);
        if (!m) Log::Error("Mesh file " + file + ": " + error);
        return m;
    });
}

} // namespace tv
