/*
 * Builds the built-in shapes as meshes and hands them out by JSON spec. FromSpec picks the shape
 * and reads its fields through SpecReader, which checks each value and writes it into a cache key
 * on the way; the shape function runs only when the spec is valid and its key is not cached. Shape
 * functions add vertices through Builder, which sets the winding and computes the bounds at the
 * end. A mesh from FromSpec is shared by all who ask for the same spec, so a change to it shows
 * everywhere, while calling a shape function directly builds a new one.
 */
#include "engine/render/Primitives.h"

#include <charconv>
#include <cmath>
#include <map>

namespace tv {
namespace {

constexpr float kTau = 2.0f * math::kPi;

// Collects vertices and triangles; every triangle is turned so that its front (clockwise, seen
// from outside in this left-handed space) faces along its vertices' normals.
struct Builder {
    std::shared_ptr<Mesh> m = std::make_shared<Mesh>();
    // Positions, normals and uvs grow together, so one index serves all three arrays. The normal
    // may have any length but zero.
    uint32_t V(const Vec3& p, const Vec3& n, const Vec2& uv) {
        m->vertices.push_back(p);
        m->normals.push_back(glm::normalize(n));
        m->uv.push_back(uv);
        return static_cast<uint32_t>(m->vertices.size() - 1);
    }
    // The corners may come in either order. For (0,0,0), (1,0,0), (0,1,0) with normals (0,0,-1)
    // the cross product is (0,0,1), the dot product is -3, and b and c are swapped. A triangle
    // without area gives 0 and stays as passed.
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        const auto& v = m->vertices;
        const Vec3 fn = glm::cross(v[b] - v[a], v[c] - v[a]);
        const Vec3 want = m->normals[a] + m->normals[b] + m->normals[c];
        if (glm::dot(fn, want) < 0.0f) std::swap(b, c);
        m->indices.insert(m->indices.end(), {a, b, c});
    }
    // The corners must go round the edge in order, since the split runs from a to c.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    // Rows of (cols + 1) vertices each, joined into quads.
    void Grid(uint32_t first, int rows, int cols) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                // With first 0 and 2 columns a row has 3 vertices, so the cell at row 1, column 0
                // joins 3, 4, 7 and 6.
                const uint32_t a = first + static_cast<uint32_t>(r * (cols + 1) + c);
                const uint32_t b = a + 1, d = a + static_cast<uint32_t>(cols + 1), e = d + 1;
                Quad(a, b, e, d);
            }
    }
    std::shared_ptr<Mesh> Done() {
        m->RecalculateBounds();
        return m;
    }
};

std::map<std::string, std::shared_ptr<Mesh>>& Cache() {
    static std::map<std::string, std::shared_ptr<Mesh>> c;
    return c;
}

// Each name needs its own branch in FromSpec: the last branch there takes whatever is left as an
// extrusion.
const char* kNames[] = {"box", "plane", "quad", "cylinder", "cone", "sphere", "torus", "capsule", "extrusion"};

// Shoelace sum, positive for a counter-clockwise outline. The unit square from (0,0) by way of
// (1,0) adds 0, 1, 1, 0 and gives 1.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2& u = p[i];
        const Vec2& w = p[(i + 1) % p.size()];
        a += u.x * w.y - w.x * u.y;
    }
    return a * 0.5f;
}

// Twice the signed area of triangle abc: positive when c lies to the left of the line from a to b,
// zero when the three are in line.
float Cross2(const Vec2& a, const Vec2& b, const Vec2& c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Expects a, b, c counter-clockwise; a point on an edge counts as inside.
bool InTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
    return Cross2(a, b, p) >= 0.0f && Cross2(b, c, p) >= 0.0f && Cross2(c, a, p) >= 0.0f;
}

// True only for a real crossing, where each segment has its ends on both sides of the other.
// Touching or collinear segments give false.
bool SegmentsCross(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d) {
    const float d1 = Cross2(a, b, c), d2 = Cross2(a, b, d), d3 = Cross2(c, d, a), d4 = Cross2(c, d, b);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

// Ear clipping of a counter-clockwise simple polygon. False when it is not simple.
bool Triangulate(const std::vector<Vec2>& p, std::vector<uint32_t>& out) {
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            // The first and last edges share corner 0, so they are neighbours like the pairs that
            // starting at i + 2 leaves out.
            if (i == 0 && j == n - 1) continue;
            if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
        }
    std::vector<uint32_t> idx(n);
    for (size_t i = 0; i < n; ++i) idx[i] = static_cast<uint32_t>(i);
    size_t guard = 0;
    // Each pass removes one corner or returns, so n - 3 passes are enough; guard is a second
    // limit.
    while (idx.size() > 3 && guard < n * n) {
        ++guard;
        bool clipped = false;
        // An ear is a convex corner whose triangle holds no other corner. For (0,0), (2,0),
        // (0.5,0.5), (0,2) corner 0 fails because (0.5,0.5) lies inside its triangle; corner 1
        // passes and gives 0, 1, 2, and the rest is 0, 2, 3.
        for (size_t i = 0; i < idx.size(); ++i) {
            const size_t ip = (i + idx.size() - 1) % idx.size(), in = (i + 1) % idx.size();
            const Vec2 &a = p[idx[ip]], &b = p[idx[i]], &c = p[idx[in]];
            if (Cross2(a, b, c) <= 0.0f) continue; // reflex or flat
            bool inside = false;
            for (size_t k = 0; k < idx.size() && !inside; ++k) {
                if (k == ip || k == i || k == in) continue;
                const Vec2& q = p[idx[k]];
                // An outline may pass through the same point twice; a corner at the position of a,
                // b or c does not block the ear.
                if (q == a || q == b || q == c) continue;
                inside = InTriangle(q, a, b, c);
            }
            if (inside) continue;
            // The output holds indices into p, not into the shrinking idx, so callers can add
            // their own vertex offset.
            out.insert(out.end(), {idx[ip], idx[i], idx[in]});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) {
            // Only flat corners left: drop one.
            bool dropped = false;
            for (size_t i = 0; i < idx.size(); ++i) {
                const size_t ip = (i + idx.size() - 1) % idx.size(), in = (i + 1) % idx.size();
                // Removing a corner in line with its neighbours leaves the area unchanged, so no
                // triangle is written for it.
                if (std::abs(Cross2(p[idx[ip]], p[idx[i]], p[idx[in]])) < 1e-9f) {
                    idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
                    dropped = true;
                    break;
                }
            }
            if (!dropped) return false;
        }
    }
    // The last three corners may be in line as well, and then they add nothing.
    if (idx.size() == 3 && Cross2(p[idx[0]], p[idx[1]], p[idx[2]]) > 0.0f) out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return !out.empty();
}

// Spec reading ----------------------------------------------------------------------------

// The cache key of a spec: its values as a stream writes them (6 significant digits).
struct Key {
    std::string s;
    Key& operator<<(const char* t) { return s += t, *this; }
    Key& operator<<(const std::string& t) { return s += t, *this; }
    Key& operator<<(char c) { return s += c, *this; }
    Key& operator<<(int v) { return Number(v); }
    Key& operator<<(float v) { return Number(v, std::chars_format::general, 6); }
    template <class T, class... Format>
    Key& Number(T v, Format... format) {
        // 32 characters hold any int and any float at 6 digits, so the result of to_chars is used
        // without an error check.
        char buf[32];
        s.append(buf, std::to_chars(buf, buf + sizeof buf, v, format...).ptr);
        return *this;
    }
};

// Keeps references to the spec and the error text, so both must outlive it. After a failed field
// reading goes on with the default, which lets one call report several bad fields; ok tells
// FromSpec to give up before the key is used.
struct SpecReader {
    const nlohmann::json& j;
    std::string& error;
    Key key;
    bool ok = true;

    void Fail(const std::string& e) {
        if (!error.empty()) error += "; ";
        error += e;
        ok = false;
    }
    // A missing field writes its default into the key, so "cylinder" and a cylinder spec that
    // spells out radius 0.5 share one mesh.
    float Num(const char* name, float def, float lo, float hi) {
        float v = def;
        if (j.is_object() && j.contains(name)) {
            const auto& x = j[name];
            if (!x.is_number() || !std::isfinite(x.get<float>()) || x.get<float>() < lo || x.get<float>() > hi) {
                Fail(std::string("bad ") + name + " " + x.dump());
                return def;
            }
            v = x.get<float>();
        }
        key << name << '=' << v << ';';
        return v;
    }
    int Int(const char* name, int def, int lo, int hi) {
        int v = def;
        if (j.is_object() && j.contains(name)) {
            const auto& x = j[name];
            // A value written as 24.0 is stored by the JSON library as a float and is refused
            // here.
            if (!x.is_number_integer() || x.get<int>() < lo || x.get<int>() > hi) {
                Fail(std::string("bad ") + name + " " + x.dump() + " (" + std::to_string(lo) + ".." + std::to_string(hi) + ")");
                return def;
            }
            v = x.get<int>();
        }
        key << name << '=' << v << ';';
        return v;
    }
    template <int N>
    glm::vec<N, float> Vec(const char* name, glm::vec<N, float> def) {
        glm::vec<N, float> v = def;
        if (j.is_object() && j.contains(name)) {
            const auto& x = j[name];
            // good is false for a plain number too, which is why the number case is tested first
            // below. Size 2 for a box becomes 2, 2, 2 and has the same key as [2, 2, 2].
            bool good = x.is_array() && x.size() == N;
            for (int i = 0; good && i < N; ++i)
                good = x[i].is_number() && x[i].get<float>() > 0.0f && x[i].get<float>() <= 1e4f;
            if (x.is_number() && x.get<float>() > 0.0f && x.get<float>() <= 1e4f) {
                v = glm::vec<N, float>(x.get<float>());
            } else if (!good) {
                Fail(std::string("bad ") + name + " " + x.dump());
                return def;
            } else {
                for (int i = 0; i < N; ++i) v[i] = x[i].get<float>();
            }
        }
        key << name << '=';
        for (int i = 0; i < N; ++i) key << v[i] << ',';
        key << ';';
        return v;
    }
    // Reports fields the shape does not have, so a misspelt name is an error and not a silent
    // default.
    void Only(std::initializer_list<const char*> allowed) {
        if (!j.is_object()) return;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "primitive") continue;
            bool known = false;
            for (const char* a : allowed) known = known || it.key() == a;
            if (!known) Fail("unknown primitive field " + it.key());
        }
    }
};

constexpr float kMaxSize = 1e4f;

} // namespace

bool Primitives::IsPrimitiveName(const std::string& name) {
    for (const char* n : kNames)
        if (name == n) return true;
    return false;
}

// Meshes still held elsewhere live on, but the next FromSpec call for the same spec builds a new
// one.
void Primitives::ClearCache() { Cache().clear(); }

std::shared_ptr<Mesh> Primitives::FromSpec(const nlohmann::json& spec, std::string& error) {
    std::string type;
    if (spec.is_string()) type = spec.get<std::string>();
    else if (spec.is_object() && spec.contains("primitive") && spec["primitive"].is_string())
        type = spec["primitive"].get<std::string>();
    else {
        error = "a mesh spec is a primitive name or {\"primitive\": name, ...}";
        return nullptr;
    }
    if (!IsPrimitiveName(type)) {
        error = "unknown primitive " + type;
        return nullptr;
    }
    // Static because SpecReader keeps a reference to it; a plain name is read as an object without
    // fields.
    static const nlohmann::json kEmpty = nlohmann::json::object();
    SpecReader r{spec.is_object() ? spec : kEmpty, error, {}};
    // The type comes first in the key because cylinder and cone read the same fields.
    r.key << type << ':';
    // Holds the build step with its values until the checks and the cache lookup are done.
    std::function<std::shared_ptr<Mesh>()> make;
    if (type == "box") {
        r.Only({"size"});
        Vec3 s = r.Vec<3>("size", Vec3(1.0f));
        make = [s] { return Box(s); };
    } else if (type == "plane") {
        r.Only({"size", "segments"});
        Vec2 s = r.Vec<2>("size", Vec2(1.0f));
        int seg = r.Int("segments", 1, 1, 256);
        make = [s, seg] { return Plane(s, seg); };
    } else if (type == "quad") {
        r.Only({"size"});
        Vec2 s = r.Vec<2>("size", Vec2(1.0f));
        make = [s] { return Quad(s); };
    } else if (type == "cylinder" || type == "cone") {
        r.Only({"radius", "height", "segments"});
        float rad = r.Num("radius", 0.5f, 1e-4f, kMaxSize), h = r.Num("height", 1.0f, 1e-4f, kMaxSize);
        int seg = r.Int("segments", 24, 3, 256);
        if (type == "cylinder") make = [=] { return Cylinder(rad, h, seg); };
        else make = [=] { return Cone(rad, h, seg); };
    } else if (type == "sphere") {
        r.Only({"radius", "segments", "rings"});
        float rad = r.Num("radius", 0.5f, 1e-4f, kMaxSize);
        int seg = r.Int("segments", 24, 3, 256), rings = r.Int("rings", 16, 2, 128);
        make = [=] { return Sphere(rad, seg, rings); };
    } else if (type == "torus") {
        r.Only({"radius", "tube", "segments", "sides"});
        float rad = r.Num("radius", 0.5f, 1e-4f, kMaxSize), tube = r.Num("tube", 0.2f, 1e-4f, kMaxSize);
        int seg = r.Int("segments", 32, 3, 256), sides = r.Int("sides", 16, 3, 128);
        make = [=] { return Torus(rad, tube, seg, sides); };
    } else if (type == "capsule") {
        r.Only({"radius", "height", "segments", "rings"});
        float rad = r.Num("radius", 0.5f, 1e-4f, kMaxSize), h = r.Num("height", 2.0f, 1e-4f, kMaxSize);
        int seg = r.Int("segments", 24, 3, 256), rings = r.Int("rings", 8, 1, 64);
        make = [=] { return Capsule(rad, h, seg, rings); };
    } else { // extrusion
        r.Only({"points", "depth"});
        float depth = r.Num("depth", 1.0f, 1e-4f, kMaxSize);
        std::vector<Vec2> pts;
        // Without points this is a null value that fails the array test below, so the bare name
        // "extrusion" is refused.
        const auto& pj = spec.is_object() && spec.contains("points") ? spec["points"] : nlohmann::json();
        bool good = pj.is_array() && pj.size() >= 3 && pj.size() <= 4096;
        for (size_t i = 0; good && i < pj.size(); ++i) {
            good = pj[i].is_array() && pj[i].size() == 2 && pj[i][0].is_number() && pj[i][1].is_number();
            if (good) pts.emplace_back(pj[i][0].get<float>(), pj[i][1].get<float>());
        }
        if (!good) r.Fail("extrusion needs \"points\": 3 or more [x, y] pairs");
        r.key << "points=";
        for (auto& p : pts) r.key << p.x << ',' << p.y << ',';
        make = [pts, depth] { return Extrusion(pts, depth); };
    }
    if (!r.ok) return nullptr;
    // A plain "cylinder" ends up as cylinder:radius=0.5;height=1;segments=24; since the fields are
    // written in the order they are read.
    const std::string key = std::move(r.key.s);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto mesh = make();
    // Extrusion is the one shape here that can return nullptr. The failure is not cached, so the
    // same outline is tried again next time.
    if (!mesh) {
        error = "outline of the extrusion is not a simple polygon";
        return nullptr;
    }
    mesh->name = type;
    mesh->path = key;
    cache[key] = mesh;
    return mesh;
}

// Uses 24 vertices, four to a face, because the three faces meeting at a corner need different
// normals and uvs.
std::shared_ptr<Mesh> Primitives::Box(const Vec3& size) {
    Builder b;
    const Vec3 h = size * 0.5f;
    struct Face {
        Vec3 n, up;
    };
    const Face faces[6] = {{{0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 1, 0}},
                           {{1, 0, 0}, {0, 1, 0}},  {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, -1}}};
    for (const Face& f : faces) {
        // For the face at -Z with up (0,1,0) this gives right = (1,0,0), so its first corner is
        // (-1,-1,-1) times h with uv (0,0).
        const Vec3 right = glm::cross(f.up, -f.n); // seen from outside, looking at the face
        uint32_t q[4];
        const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
        for (int i = 0; i < 4; ++i)
            q[i] = b.V((f.n + right * su[i] + f.up * sv[i]) * h, f.n, {(su[i] + 1) * 0.5f, (sv[i] + 1) * 0.5f});
        b.Quad(q[0], q[1], q[2], q[3]);
    }
    return b.Done();
}

std::shared_ptr<Mesh> Primitives::Plane(const Vec2& size, int segments) {
    Builder b;
    // Direct callers skip the range checks of FromSpec, so the limit is applied again. At 256
    // segments there are 257 * 257 = 66049 vertices, more than 16-bit indices can address.
    segments = std::clamp(segments, 1, 256);
    for (int z = 0; z <= segments; ++z)
        for (int x = 0; x <= segments; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(segments);
            const float v = static_cast<float>(z) / static_cast<float>(segments);
            b.V({(u - 0.5f) * size.x, 0.0f, (v - 0.5f) * size.y}, {0, 1, 0}, {u, v});
        }
    b.Grid(0, segments, segments);
    return b.Done();
}

// Stands in the XY plane with a single side, facing -Z.
std::shared_ptr<Mesh> Primitives::Quad(const Vec2& size) {
    Builder b;
    const Vec2 h = size * 0.5f;
    uint32_t a = b.V({-h.x, -h.y, 0}, {0, 0, -1}, {0, 0});
    uint32_t c = b.V({h.x, -h.y, 0}, {0, 0, -1}, {1, 0});
    uint32_t d = b.V({h.x, h.y, 0}, {0, 0, -1}, {1, 1});
    uint32_t e = b.V({-h.x, h.y, 0}, {0, 0, -1}, {0, 1});
    b.Quad(a, c, d, e);
    return b.Done();
}

namespace {
// A fan around a centre vertex. The rim has its own vertices instead of sharing the wall's, since
// its normals point along Y; ny is 1 for a top and -1 for a bottom, and Tri turns the triangles to
// match.
void Cap(Builder& b, float radius, float y, int segments, float ny) {
    const uint32_t centre = b.V({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(b.m->vertices.size());
    for (int i = 0; i <= segments; ++i) {
        const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
        const float s = std::sin(a), c = std::cos(a);
        b.V({radius * s, y, radius * c}, {0, ny, 0}, {0.5f + 0.5f * s, 0.5f + 0.5f * c});
    }
    for (int i = 0; i < segments; ++i) b.Tri(centre, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>(i + 1));
}
} // namespace

std::shared_ptr<Mesh> Primitives::Cylinder(float radius, float height, int segments) {
    Builder b;
    segments = std::clamp(segments, 3, 256);
    const float hh = height * 0.5f;
    const uint32_t first = 0;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i <= segments; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(segments);
            const float a = kTau * u;
            const Vec3 n(std::sin(a), 0, std::cos(a));
            b.V({radius * n.x, row == 0 ? -hh : hh, radius * n.z}, n, {u, static_cast<float>(row)});
        }
    b.Grid(first, 1, segments);
    Cap(b, radius, hh, segments, 1.0f);
    Cap(b, radius, -hh, segments, -1.0f);
    return b.Done();
}

std::shared_ptr<Mesh> Primitives::Cone(float radius, float height, int segments) {
    Builder b;
    segments = std::clamp(segments, 3, 256);
    const float hh = height * 0.5f;
    for (int i = 0; i < segments; ++i) {
        const float u0 = static_cast<float>(i) / static_cast<float>(segments);
        const float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        const float a0 = kTau * u0, a1 = kTau * u1, am = (a0 + a1) * 0.5f;
        // Perpendicular to the slope: going up the side moves by (-radius, height), and its dot
        // product with (height, radius) is zero.
        auto normal = [&](float a) { return glm::normalize(Vec3(std::sin(a) * height, radius, std::cos(a) * height)); };
        const uint32_t p0 = b.V({radius * std::sin(a0), -hh, radius * std::cos(a0)}, normal(a0), {u0, 0});
        const uint32_t p1 = b.V({radius * std::sin(a1), -hh, radius * std::cos(a1)}, normal(a1), {u1, 0});
        // The tip has no single normal, so each segment gets its own tip vertex with the normal of
        // its middle angle.
        const uint32_t tip = b.V({0, hh, 0}, normal(am), {(u0 + u1) * 0.5f, 1});
        b.Tri(p0, p1, tip);
    }
    Cap(b, radius, -hh, segments, -1.0f);
    return b.Done();
}

std::shared_ptr<Mesh> Primitives::Sphere(float radius, int segments, int rings) {
    Builder b;
    segments = std::clamp(segments, 3, 256);
    rings = std::clamp(rings, 2, 128);
    // Rows run from the top pole to the bottom one. A pole row is one point repeated with
    // different u, so one triangle of each quad there has no area.
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const float phi = math::kPi * v;
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float th = kTau * u;
            const Vec3 n(std::sin(phi) * std::sin(th), std::cos(phi), std::sin(phi) * std::cos(th));
            b.V(n * radius, n, {u, 1.0f - v});
        }
    }
    b.Grid(0, rings, segments);
    return b.Done();
}

std::shared_ptr<Mesh> Primitives::Torus(float radius, float tube, int segments, int sides) {
    Builder b;
    segments = std::clamp(segments, 3, 256);
    sides = std::clamp(sides, 3, 128);
    for (int i = 0; i <= segments; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        const float a = kTau * u;
        // Centre of the tube at this angle; radius reaches to here, so the outer edge lies at
        // radius + tube, 0.7 with the defaults of FromSpec.
        const Vec3 c(radius * std::sin(a), 0, radius * std::cos(a));
        for (int j = 0; j <= sides; ++j) {
            const float v = static_cast<float>(j) / static_cast<float>(sides);
            const float t = kTau * v;
            const Vec3 n(std::sin(a) * std::cos(t), std::sin(t), std::cos(a) * std::cos(t));
            b.V(c + n * tube, n, {u, v});
        }
    }
    b.Grid(0, segments, sides);
    return b.Done();
}

std::shared_ptr<Mesh> Primitives::Capsule(float radius, float height, int segments, int rings) {
    Builder b;
    segments = std::clamp(segments, 3, 256);
    rings = std::clamp(rings, 1, 64);
    // The height includes both round ends and is raised to at least the diameter, where the
    // capsule becomes a sphere. Radius 0.5 and height 2 leave half = 0.5.
    const float total = std::max(height, 2.0f * radius);
    const float half = total * 0.5f - radius; // half the straight part
    int rows = 0;
    for (int cap = 0; cap < 2; ++cap)
        for (int r = 0; r <= rings; ++r) {
            // The first cap runs from 0 to 90 degrees, the second from 90 to 180. The 90 degree
            // row is thus made twice, at +half and -half, and the grid strip between the two forms
            // the straight wall.
            const float phi = math::kPi * 0.5f * (static_cast<float>(r) / static_cast<float>(rings) + static_cast<float>(cap));
            const float yOff = cap == 0 ? half : -half;
            for (int s = 0; s <= segments; ++s) {
                const float u = static_cast<float>(s) / static_cast<float>(segments);
                const float th = kTau * u;
                const Vec3 n(std::sin(phi) * std::sin(th), std::cos(phi), std::sin(phi) * std::cos(th));
                const Vec3 p = n * radius + Vec3(0, yOff, 0);
                // v follows the height, not the row number, so the texture is not squeezed on the
                // straight part.
                b.V(p, n, {u, (p.y + total * 0.5f) / total});
            }
            ++rows;
        }
    b.Grid(0, rows - 1, segments);
    return b.Done();
}

// Cleans the outline, cuts it into triangles for the two caps and then adds one wall per edge.
// Returns nullptr for points that are not finite, fewer than 3 distinct points, almost no area or
// edges that cross.
std::shared_ptr<Mesh> Primitives::Extrusion(const std::vector<Vec2>& outlineIn, float depth) {
    std::vector<Vec2> p;
    for (const Vec2& q : outlineIn) {
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) return nullptr;
        // Repeated points are dropped, and below also a last point that closes the outline,
        // because an edge without length has no normal.
        if (p.empty() || glm::distance(p.back(), q) > 1e-6f) p.push_back(q);
    }
    while (p.size() > 1 && glm::distance(p.front(), p.back()) <= 1e-6f) p.pop_back();
    if (p.size() < 3 || std::abs(SignedArea(p)) < 1e-10f) return nullptr;
    // Triangulate and the wall normals both rely on counter-clockwise order.
    if (SignedArea(p) < 0.0f) std::reverse(p.begin(), p.end());
    std::vector<uint32_t> tris;
    if (!Triangulate(p, tris)) return nullptr;

    Builder b;
    const float hd = depth * 0.5f;
    Vec2 mn = p[0], mx = p[0];
    for (const Vec2& q : p) mn = glm::min(mn, q), mx = glm::max(mx, q);
    const Vec2 ext = glm::max(mx - mn, Vec2(1e-6f));
    const size_t n = p.size();
    // Caps: front at -Z facing -Z, back at +Z facing +Z.
    for (int side = 0; side < 2; ++side) {
        const float z = side == 0 ? -hd : hd;
        const Vec3 nz(0, 0, side == 0 ? -1.0f : 1.0f);
        const uint32_t first = static_cast<uint32_t>(b.m->vertices.size());
        for (const Vec2& q : p) {
            const Vec2 uv = (q - mn) / ext;
            // u is mirrored on the back so that a texture reads the right way round when seen from
            // behind.
            b.V({q.x, q.y, z}, nz, {side == 0 ? uv.x : 1.0f - uv.x, uv.y});
        }
        // Both caps use the same triangles; Tri turns them to face their side.
        for (size_t t = 0; t + 2 < tris.size(); t += 3) b.Tri(first + tris[t], first + tris[t + 1], first + tris[t + 2]);
    }
    // Walls: outward normal of a counter-clockwise edge (dx, dy) is (dy, -dx). Corners flatter
    // than 35 degrees share a smoothed normal.
    std::vector<Vec3> en(n);
    std::vector<float> len(n);
    float perimeter = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 d = p[(i + 1) % n] - p[i];
        len[i] = glm::length(d);
        perimeter += len[i];
        en[i] = glm::normalize(Vec3(d.y, -d.x, 0.0f));
    }
    // The cosine is about 0.819. A regular 12-sided outline turns 30 degrees (0.866) and is
    // smoothed, while an octagon turns 45 degrees (0.707) and keeps hard edges.
    const float smoothCos = std::cos(35.0f * math::kDeg2Rad);
    float along = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const size_t prev = (i + n - 1) % n, next = (i + 1) % n;
        // The end of one edge and the start of the next average the same two normals, so shading
        // runs on across a smooth corner.
        const Vec3 nStart = glm::dot(en[prev], en[i]) > smoothCos ? glm::normalize(en[prev] + en[i]) : en[i];
        const Vec3 nEnd = glm::dot(en[i], en[next]) > smoothCos ? glm::normalize(en[i] + en[next]) : en[i];
        // u runs once round the outline by length: on a unit square the second edge covers 0.25 to
        // 0.5.
        const float u0 = along / perimeter, u1 = (along + len[i]) / perimeter;
        along += len[i];
        const Vec2 a = p[i], c = p[next];
        const uint32_t v0 = b.V({a.x, a.y, -hd}, nStart, {u0, 0});
        const uint32_t v1 = b.V({c.x, c.y, -hd}, nEnd, {u1, 0});
        const uint32_t v2 = b.V({c.x, c.y, hd}, nEnd, {u1, 1});
        const uint32_t v3 = b.V({a.x, a.y, hd}, nStart, {u0, 1});
        b.Quad(v0, v1, v2, v3);
    }
    return b.Done();
}

} // namespace tv
