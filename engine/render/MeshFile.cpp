/*
 * Reads mesh JSON into a checked Mesh. Parse tries FastReader first, and when that gives up it
 * parses the text with the JSON library and walks the result with FromDom. Both fill the same Raw
 * structure, noting bad values instead of reporting them, so Build applies one set of checks and
 * messages whichever reader ran. Build then copies the data into a mesh and computes normals when
 * none are given. A failure yields null and one error text, the first found.
 */
#include "engine/render/MeshFile.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <limits>

namespace tv {
namespace {

// What a mesh file says, before it is checked: both readers below fill it, Build checks it.
struct Numbers {
    // size counts the elements seen, while values holds just the good ones. The two differ once
    // bad is set, so values may be indexed in groups only after CheckNumbers has passed.
    bool present = false, isArray = false, bad = false; // bad: an element is no number finite as a float
    size_t size = 0;
    std::vector<float> values;
};
// max keeps 64 bits although values are stored in 32. An index of 4294967296 is stored as 0, but
// max still holds the full number and the range check in Build refuses it.
struct Indices {
    bool present = false, isArray = false, bad = false; // bad: an element is no unsigned integer
    uint64_t max = 0;
    std::vector<uint32_t> values;
};
struct SubMeshEntry {
    bool ok = false; // a pair of unsigned integers
    uint64_t start = 0, count = 0;
};
struct Raw {
    bool unknown = false;
    std::string unknownKey; // the first in sorted order
    Numbers positions, normals, uvs;
    Indices indices;
    bool subPresent = false, subIsArray = false;
    std::vector<SubMeshEntry> submeshes;
};

// NaN compares false and infinity is above the limit, so both fail, as does 1e39, which fits a
// double but not a float.
bool FiniteAsFloat(double d) { return std::fabs(d) <= std::numeric_limits<float>::max(); }

void AddNumber(Numbers& n, bool isNumber, double d) {
    ++n.size;
    if (!isNumber || !FiniteAsFloat(d)) n.bad = true;
    else n.values.push_back(static_cast<float>(d));
}

void AddIndex(Indices& n, bool isUnsigned, uint64_t v) {
    if (!isUnsigned) {
        n.bad = true;
        // The placeholder keeps the list length right. For [0, 1, -1] the list still counts as one
        // whole triangle, and Build reports the bad index rather than a wrong length.
        n.values.push_back(0);
        return;
    }
    n.max = std::max(n.max, v);
    n.values.push_back(static_cast<uint32_t>(v));
}

// ---- the general reader: any JSON text
void FromDom(const nlohmann::json& j, Raw& raw) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const auto& v = it.value();
        // Picks the target list for the three number keys, which share one path; null sends the
        // key on to the other branches.
        Numbers* numbers = k == "positions" ? &raw.positions : k == "normals" ? &raw.normals : k == "uvs" ? &raw.uvs : nullptr;
        if (numbers) {
            numbers->present = true;
            numbers->isArray = v.is_array();
            if (v.is_array()) {
                numbers->values.reserve(v.size());
                for (const auto& e : v) AddNumber(*numbers, e.is_number(), e.is_number() ? e.get<double>() : 0.0);
            }
        } else if (k == "indices") {
            raw.indices.present = true;
            raw.indices.isArray = v.is_array();
            if (v.is_array()) {
                raw.indices.values.reserve(v.size());
                for (const auto& e : v) AddIndex(raw.indices, e.is_number_unsigned(), e.is_number_unsigned() ? e.get<uint64_t>() : 0);
            }
        } else if (k == "submeshes") {
            raw.subPresent = true;
            raw.subIsArray = v.is_array();
            if (v.is_array())
                for (const auto& s : v) {
                    SubMeshEntry e;
                    // The order of the tests matters: the elements are looked at only once the
                    // value is known to be an array of two.
                    e.ok = s.is_array() && s.size() == 2 && s[0].is_number_unsigned() && s[1].is_number_unsigned();
                    if (e.ok) e.start = s[0].get<uint64_t>(), e.count = s[1].get<uint64_t>();
                    raw.submeshes.push_back(e);
                }
        } else if (!raw.unknown) {
            raw.unknown = true;
            raw.unknownKey = k; // keys come sorted
        }
    }
}

// ---- the fast reader: the files the content tools write (known keys, each once, flat lists of plain
// numbers). It gives up on anything else, and the general reader takes the text instead.
class FastReader : JsonCursor {
public:
    explicit FastReader(const std::string& text) : JsonCursor(text) {}

    bool Read(Raw& raw) {
        unsigned seen = 0;
        Space();
        return List('{', '}', [&] {
            const int key = Key();
            // seen has one bit per key number: "indices" is 3, so it sets 8, and a second
            // "indices" finds that bit and gives up. The negative key is tested first because
            // shifting by it is undefined.
            if (key < 0 || (seen & (1u << key))) return false;
            seen |= 1u << key;
            Space();
            if (!Eat(':')) return false;
            Space();
            switch (key) {
            case 0: return NumberList(raw.positions);
            case 1: return NumberList(raw.normals);
            case 2: return NumberList(raw.uvs);
            case 3: return IndexList(raw.indices);
            default: return SubMeshList(raw);
            }
        }) && AtEnd();
    }

private:
    // Returns the key's place in kKeys, which the switch in Read relies on, so the two must change
    // together. The bytes up to the next quote are compared as they stand, so a name written with
    // escapes does not match and goes to the general reader.
    int Key() {
        static const char* const kKeys[] = {"positions", "normals", "uvs", "indices", "submeshes"};
        if (!Eat('"')) return -1;
        const char* q = static_cast<const char*>(std::memchr(p, '"', static_cast<size_t>(end - p)));
        if (!q) return -1;
        const size_t n = static_cast<size_t>(q - p);
        for (int i = 0; i < 5; ++i)
            if (std::strlen(kKeys[i]) == n && std::memcmp(kKeys[i], p, n) == 0) {
                p = q + 1;
                return i;
            }
        return -1;
    }
    bool NumberList(Numbers& n) {
        n.present = n.isArray = true;
        return List('[', ']', [&] {
            Number x;
            if (!ReadNumber(x)) return false;
            AddNumber(n, true, x.d);
            return true;
        });
    }
    bool IndexList(Indices& n) {
        n.present = n.isArray = true;
        return List('[', ']', [&] {
            Number x;
            if (!ReadNumber(x)) return false;
            // A negative or fractional number does not make the reader give up; it is marked bad
            // here, and Build rejects the mesh without a second parse.
            AddIndex(n, x.kind == Number::Unsigned, x.u);
            return true;
        });
    }
    bool SubMeshList(Raw& raw) {
        raw.subPresent = raw.subIsArray = true;
        return List('[', ']', [&] {
            Number start, count;
            Space();
            if (!Eat('[')) return false;
            Space();
            if (!ReadNumber(start)) return false;
            Space();
            if (!Eat(',')) return false;
            Space();
            if (!ReadNumber(count)) return false;
            Space();
            if (!Eat(']')) return false;
            SubMeshEntry e;
            // The numbers are copied even when ok is false; Build tests ok before it uses them.
            e.ok = start.kind == Number::Unsigned && count.kind == Number::Unsigned;
            e.start = start.u;
            e.count = count.u;
            raw.submeshes.push_back(e);
            return true;
        });
    }
};

// An absent list passes, and Build decides which ones are required. The length test uses size, so
// bad elements count too: 7 position numbers leave a remainder of 1 and are refused as a group
// error.
bool CheckNumbers(const Numbers& n, const char* key, size_t group, std::string& error) {
    if (!n.present) return true;
    if (!n.isArray || n.size % group != 0) {
        error = std::string(key) + " is not a list of " + std::to_string(group) + "-number groups";
        return false;
    }
    if (n.bad) {
        // Finite as a float too: 1e300 is a finite double.
        error = std::string(key) + " holds a value that is no finite number";
        return false;
    }
    return true;
}

std::shared_ptr<Mesh> Build(Raw& raw, std::string& error) {
    if (raw.unknown) {
        error = "unknown key " + raw.unknownKey;
        return nullptr;
    }
    if (!raw.positions.present || !raw.indices.present) {
        error = "positions and indices are required";
        return nullptr;
    }
    if (!CheckNumbers(raw.positions, "positions", 3, error) || !CheckNumbers(raw.normals, "normals", 3, error) ||
        !CheckNumbers(raw.uvs, "uvs", 2, error))
        return nullptr;
    const auto& pos = raw.positions.values;
    const auto& nrm = raw.normals.values;
    const auto& uv = raw.uvs.values;
    // Three numbers make one vertex, so 12 position numbers give 4 vertices. The other lists are
    // measured against this count.
    const size_t count = pos.size() / 3;
    // An empty normals list is treated like an absent one, and normals are computed further down.
    // The same goes for uvs, which then become zero.
    if (!nrm.empty() && nrm.size() != pos.size()) {
        error = "normals do not match the positions";
        return nullptr;
    }
    if (!uv.empty() && uv.size() / 2 != count) {
        error = "uvs do not match the positions";
        return nullptr;
    }
    if (!raw.indices.isArray || raw.indices.values.size() % 3 != 0) {
        error = "indices is not a list of triangles";
        return nullptr;
    }
    // With 4 vertices the highest allowed index is 3. The empty test lets a mesh with no vertices
    // and no indices through, where max 0 would otherwise count as out of range.
    if (raw.indices.bad || (!raw.indices.values.empty() && raw.indices.max >= count)) {
        error = "an index is not a vertex of the mesh";
        return nullptr;
    }
    auto m = std::make_shared<Mesh>();
    // The list is moved, not copied, so from here on its length must be taken from the mesh, as
    // the submesh checks do.
    m->indices = std::move(raw.indices.values);
    if (raw.subPresent) {
        if (!raw.subIsArray) {
            error = "submeshes is not a list";
            return nullptr;
        }
        for (const auto& s : raw.submeshes) {
            if (!s.ok) {
                error = "a submesh is not [start, count]";
                return nullptr;
            }
            // Start is checked before the subtraction so that it cannot wrap below zero, and start
            // + count is avoided because it could overflow 64 bits. With 12 indices, [6, 6] fits
            // and [6, 9] does not. Multiples of 3 keep a range from cutting through a triangle.
            // Once in range, the narrowing below loses nothing for lists of up to 32-bit length.
            if (s.start % 3 != 0 || s.count % 3 != 0 || s.start > m->indices.size() || s.count > m->indices.size() - s.start) {
                error = "a submesh lies outside the triangles";
                return nullptr;
            }
            m->subMeshes.push_back({static_cast<uint32_t>(s.start), static_cast<uint32_t>(s.count)});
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
        // Needs the vertices and indices already in the mesh, so it must stay after both are
        // filled.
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

} // namespace

std::shared_ptr<Mesh> MeshFile::Parse(const std::string& text, std::string& error) {
    Raw raw;
    if (!FastReader(text).Read(raw)) {
        // The fast reader may have filled part of raw before giving up; without the reset, FromDom
        // would append to those lists and values would appear twice.
        raw = Raw();
        // The last argument turns exceptions off, so a syntax error comes back as a discarded
        // value and is tested below.
        auto j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            error = "not a JSON object";
            return nullptr;
        }
        FromDom(j, raw);
    }
    return Build(raw, error);
}

void RegisterMeshFileLoader() {
    Resources::RegisterLoader<Mesh>({".mesh.json"}, [](const std::string& file, const std::string&) {
        auto text = Files::ReadAll(file);
        // An unreadable file gives null before Parse runs, and nothing is logged at this point;
        // parse and check errors are logged below with the file name.
        if (!text) return std::shared_ptr<Mesh>();
        std::string error;
        auto m = MeshFile::Parse(*text, error);
        if (!m) Log::Error("Mesh file " + file + ": " + error);
        return m;
    });
}

} // namespace tv
