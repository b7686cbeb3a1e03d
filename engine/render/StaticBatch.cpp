/*
 * Merges the meshes of renderers that have stopped moving into shared batch meshes, and takes them
 * out again when they move or change. Each update compares every renderer's local matrices,
 * materials and flags with those kept in its Track: enough unchanged frames lead to Join, a change
 * leads to Leave, and batches touched by either are rebuilt at the end of the same call. A
 * renderer that rests only relative to a moving ancestor is merged in that ancestor's space.
 * Tracks and batches live in one static State and hold raw renderer pointers, so a renderer has to
 * go through ForgetRenderer before it is destroyed.
 */
#include "engine/render/StaticBatch.h"

#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace tv::detail {
namespace {

// What one part looked like when captured. The colour is kept apart from the Look because Rebuild
// bakes it into the vertices: parts of different colours can share a batch, but a colour change
// still has to force a rebuild.
struct PartState {
    const Material* material;
    Look look;
    Color color;
    bool transparent;
};

struct Link {
    const SceneObject* object;
    Mat4 local;
};

// The memory of one renderer between updates. The world matrix is model; rel leaves out the anchor
// and everything above it.
struct Track {
    Mat4 model{1.0f};
    Mat4 rel{1.0f};              // below the anchor
    std::vector<Link> chain;     // the renderer's object and those above it, nearest first
    size_t anchorLevel = 0;      // in `chain`; 0: no anchor
    int relStill = 0;
    StaticBatch* joined = nullptr; // any batch it is in (all in the same space)
    const Mesh* mesh = nullptr;
    // Catches edits made to the same Mesh object, which the pointer comparison alone would miss.
    uint64_t revision = 0;
    int layer = 0;
    bool cast = true, receive = true;
    std::vector<PartState> parts;
    // Frames in a row without a change, and how many are needed before joining.
    int still = 0, needed = kStillFrames;
    bool batched = false;
    std::vector<StaticBatch*> in;
};

// Upper limit for the wait, which doubles each time a batched renderer has to leave: 300 frames
// become 512, not 600. Objects that keep stopping and starting thus cause fewer rebuilds.
constexpr int kMaxWait = 512;

struct State {
    std::unordered_map<const MeshRenderer*, Track> tracks;
    // Held by pointer so that the addresses in Track::in and Track::joined survive growth of the
    // vector.
    std::vector<std::unique_ptr<StaticBatch>> batches;
    std::vector<uint32_t> remap; // scratch: source vertex -> merged vertex
    std::vector<Link> chain;     // scratch
};

State& S() {
    static State s;
    return s;
}

const Material& MaterialOf(const MeshRenderer* r, size_t part) {
    const auto& m = r->MaterialFor(part);
    return m ? *m : *Material::Default();
}

// A mesh without submeshes counts as one part that spans all its indices.
size_t PartCount(const Mesh& m) { return m.subMeshes.empty() ? 1 : m.subMeshes.size(); }

// Mesh, materials and flags as captured.
bool SameLook(const MeshRenderer* r, const Track& t) {
    const Mesh* mesh = r->mesh.get();
    if (mesh != t.mesh || (mesh && mesh->revision != t.revision) ||
        r->gameObject()->layer != t.layer || r->castShadows != t.cast || r->receiveShadows != t.receive)
        return false;
    if (!mesh) return true;
    const size_t parts = PartCount(*mesh);
    if (parts != t.parts.size()) return false;
    for (size_t i = 0; i < parts; ++i) {
        const Material& m = MaterialOf(r, i);
        const PartState& p = t.parts[i];
        // Compares the material's address as well as its values, since either a swapped material
        // or one edited in place makes the merged data stale.
        if (&m != p.material || !(Look::Of(m) == p.look) || m.color != p.color || m.transparent != p.transparent) return false;
    }
    return true;
}

void Capture(const MeshRenderer* r, Track& t) {
    const Mesh* mesh = r->mesh.get();
    t.mesh = mesh;
    t.revision = mesh ? mesh->revision : 0;
    t.layer = r->gameObject()->layer;
    t.cast = r->castShadows;
    t.receive = r->receiveShadows;
    t.parts.clear();
    if (!mesh) return;
    for (size_t i = 0; i < PartCount(*mesh); ++i) {
        const Material& m = MaterialOf(r, i);
        t.parts.push_back({&m, Look::Of(m), m.color, m.transparent});
    }
}

StaticBatch& BatchFor(SceneObject* anchor, bool shadow, const Look& look, int layer, bool receive) {
    auto& s = S();
    // Shadow batches match on anchor and layer alone, because Rebuild gives them only positions;
    // look and receive do not split them.
    for (auto& b : s.batches)
        if (b->anchor == anchor && b->shadow == shadow && b->layer == layer &&
            (shadow || (b->look == look && b->receiveShadows == receive)))
            return *b;
    auto b = std::make_unique<StaticBatch>();
    b->anchor = anchor;
    b->anchorRef = anchor;
    b->shadow = shadow;
    b->look = look;
    b->layer = layer;
    b->receiveShadows = receive;
    b->mesh = std::make_shared<Mesh>();
    s.batches.push_back(std::move(b));
    return *s.batches.back();
}

void Add(StaticBatch& b, MeshRenderer* r, uint32_t part, const Bounds& bounds, Track& t) {
    // The index range stays 0, 0 until Rebuild fills it in.
    b.members.push_back({r, part, 0, 0, bounds});
    b.dirty = true;
    // Two parts of one renderer can land in the same batch; listing it once is enough, as Leave
    // removes all of the renderer's entries together.
    if (std::find(t.in.begin(), t.in.end(), &b) == t.in.end()) t.in.push_back(&b);
    t.joined = &b;
}

void Join(MeshRenderer* r, Track& t, SceneObject* anchor) {
    // Set before the early returns, so a renderer with nothing to merge is not tried again every
    // frame.
    t.batched = true;
    Mesh* mesh = r->mesh.get();
    if (!mesh || mesh->indices.empty() || mesh->vertices.empty()) return;
    const size_t parts = PartCount(*mesh);
    // Part numbers double as bits in batchedParts, and kShadowPart is reserved for the shadow
    // entry.
    if (parts >= kShadowPart) return;
    if (mesh->boundsMin == mesh->boundsMax) mesh->RecalculateBounds();
    // Bounds are in the batch's space: relative to the anchor, or world space without one.
    const Bounds bounds = Bounds::Transformed(anchor ? t.rel : t.model, mesh->boundsMin, mesh->boundsMax);
    bool anyOpaque = false;
    for (uint32_t i = 0; i < parts; ++i) {
        const PartState& p = t.parts[i];
        if (p.transparent) continue;
        anyOpaque = true;
        const uint32_t count = mesh->subMeshes.empty() ? static_cast<uint32_t>(mesh->indices.size()) : mesh->subMeshes[i].count;
        if (!count) continue;
        Add(BatchFor(anchor, false, p.look, t.layer, t.receive), r, i, bounds, t);
        r->batchedParts |= 1u << i;
    }
    if (t.cast && anyOpaque) {
        Add(BatchFor(anchor, true, Look{}, t.layer, true), r, kShadowPart, bounds, t);
        r->batchedParts |= 1u << kShadowPart;
    }
}

void Leave(MeshRenderer* r, Track& t) {
    for (StaticBatch* b : t.in) {
        auto& m = b->members;
        m.erase(std::remove_if(m.begin(), m.end(), [r](const BatchMember& x) { return x.renderer == r; }), m.end());
        b->dirty = true;
    }
    t.in.clear();
    t.joined = nullptr;
    r->batchedParts = 0;
    // Only a renderer that was really batched pays with a longer wait.
    if (t.batched) t.needed = std::min(t.needed * 2, kMaxWait);
    t.batched = false;
}

// Near members next to each other, so that the visible ones of a view make long runs.
void SortMembers(std::vector<BatchMember>& members) {
    // Groups by cells of 4 units, then by exact centre. Rounding down sends x = 5.5 to cell 1 and
    // x = -1 to cell -1, so cells are equally wide on both sides of zero.
    auto cell = [](const BatchMember& m) {
        const Vec3 c = glm::floor(m.bounds.center / 4.0f);
        return std::tuple(c.x, c.z, c.y, m.bounds.center.x, m.bounds.center.z);
    };
    std::stable_sort(members.begin(), members.end(), [&](const BatchMember& a, const BatchMember& b) { return cell(a) < cell(b); });
}

void Rebuild(StaticBatch& b) {
    auto& s = S();
    b.dirty = false;
    SortMembers(b.members);
    Mesh& out = *b.mesh;
    out.vertices.clear();
    out.normals.clear();
    out.uv.clear();
    out.colors.clear();
    out.indices.clear();
    out.subMeshes.clear();
    const Material* first = nullptr;
    for (BatchMember& m : b.members) {
        // Throws if a member has no track, so members must be removed before their track is
        // erased.
        const Track& t = s.tracks.at(m.renderer);
        const Mesh& src = *m.renderer->mesh;
        const Mat4& model = b.anchor ? t.rel : t.model;
        uint32_t start = 0, count = static_cast<uint32_t>(src.indices.size());
        if (!b.shadow && !src.subMeshes.empty()) start = src.subMeshes[m.subMesh].start, count = src.subMeshes[m.subMesh].count;
        // Cuts the range to the indices that exist: start 60 and count 60 in a list of 90 leave
        // 30, and a start past the end leaves 0.
        count = std::min(count, static_cast<uint32_t>(src.indices.size()) - std::min(start, static_cast<uint32_t>(src.indices.size())));
        const Material* mat = b.shadow ? nullptr : t.parts[m.subMesh].material;
        if (mat && !first) first = mat;
        const Color tint = mat ? mat->color : Color(1, 1, 1, 1);
        // The inverse transpose keeps normals perpendicular to the surface under uneven scaling.
        const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(model)));
        const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
        const size_t n = src.vertices.size();
        const bool hasN = src.normals.size() == n, hasUV = src.uv.size() == n, hasC = src.colors.size() == n;
        // Reset for each member, so vertices are shared within a member but not between members,
        // whose matrices and tints may differ.
        s.remap.assign(n, std::numeric_limits<uint32_t>::max());
        m.first = static_cast<uint32_t>(out.indices.size());
        for (uint32_t k = 0; k < count - count % 3; ++k) {
            // Mirrored members keep the winding of the others.
            const uint32_t tri = k - k % 3, corner = k % 3;
            // Swaps the second and third corner: k = 4 reads index 5 and k = 5 reads index 4.
            const uint32_t from = mirrored && corner > 0 ? tri + 3 - corner : k;
            const uint32_t v = src.indices[start + from];
            if (v >= n) continue;
            uint32_t& dst = s.remap[v];
            if (dst == std::numeric_limits<uint32_t>::max()) {
                dst = static_cast<uint32_t>(out.vertices.size());
                out.vertices.push_back(Vec3(model * Vec4(src.vertices[v], 1.0f)));
                if (!b.shadow) {
                    // Missing attributes get a filler value, so the arrays stay as long as the
                    // vertex list.
                    out.normals.push_back(hasN ? nm * src.normals[v] : Vec3(0.0f));
                    out.uv.push_back(hasUV ? src.uv[v] : Vec2(0.0f));
                    const Color c = hasC ? src.colors[v] : Color(1, 1, 1, 1);
                    out.colors.push_back(Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a));
                }
            }
            out.indices.push_back(dst);
        }
        m.count = static_cast<uint32_t>(out.indices.size()) - m.first;
    }
    out.RecalculateBounds();
    out.MarkDirty();
    if (!b.shadow && first) {
        b.material = first->Clone();
        // White, because each member's own colour is already in the vertices and would otherwise
        // be applied twice.
        b.material->color = Color(1, 1, 1, 1);
    }
}

} // namespace

// Gathers what has to be equal for parts to share one material. Colour is left out on purpose, as
// it is baked per vertex.
Look Look::Of(const Material& m) {
    Look l;
    l.texture = m.mainTexture.get();
    l.uvst = Vec4(m.mainTextureScale, m.mainTextureOffset);
    l.emission = Vec3(m.emission.r, m.emission.g, m.emission.b);
    l.specular = m.specular;
    l.smoothness = m.smoothness;
    l.renderQueue = m.renderQueue;
    l.unlit = m.unlit;
    l.doubleSided = m.doubleSided;
    return l;
}

void UpdateStaticBatches() {
    auto& s = S();
    for (MeshRenderer* r : MeshRenderer::allRenderers()) {
        if (!r->gameObject()) continue;
        auto [it, fresh] = s.tracks.try_emplace(r);
        Track& t = it->second;
        // The world matrix as Transform makes it, and the lowest object above whose place changed.
        s.chain.clear();
        Mat4 model(1.0f);
        for (const SceneObject* o = r->gameObject(); o; o = o->parent()) {
            // Walking upwards, each parent's matrix goes in front of the product so far, which
            // ends as the world matrix.
            s.chain.push_back({o, o->transform().LocalMatrix()});
            model = s.chain.back().local * model;
        }
        const bool sameChain = !fresh && s.chain.size() == t.chain.size() &&
                               std::equal(s.chain.begin(), s.chain.end(), t.chain.begin(),
                                          [](const Link& a, const Link& b) { return a.object == b.object; });
        // A new or reparented renderer counts as moved at level 0, which also rules out an anchor.
        size_t moved = sameChain ? s.chain.size() : 0; // chain size: nothing moved
        for (size_t i = 0; sameChain && i < s.chain.size() && moved == s.chain.size(); ++i)
            if (s.chain[i].local != t.chain[i].local) moved = i;
        t.chain.swap(s.chain);
        const bool look = !fresh && SameLook(r, t);
        const bool world = look && moved == t.chain.size();
        // Still below its anchor while nothing under the anchor moved.
        const bool below = look && t.anchorLevel > 0 && moved >= t.anchorLevel;
        if (!below) t.anchorLevel = moved > 0 && moved < t.chain.size() ? moved : 0;
        Mat4 rel(1.0f);
        for (size_t i = t.anchorLevel; i-- > 0;) rel = rel * t.chain[i].local;
        t.model = model;
        t.rel = rel;
        // A member of an anchored batch only has to rest below its anchor; one in a world batch
        // has to rest entirely.
        if (t.batched && (t.joined && t.joined->anchor ? below : world)) continue;
        if (t.batched || !look) {
            if (t.batched) Leave(r, t);
            if (!look) Capture(r, t);
            t.still = t.relStill = 0;
            continue;
        }
        t.still = world ? t.still + 1 : 0;
        t.relStill = below ? t.relStill + 1 : 0;
        // World space is tried first, so a renderer that meets both conditions does not get tied
        // to an anchor.
        if (t.still >= t.needed) Join(r, t, nullptr);
        else if (t.relStill >= t.needed) Join(r, t, const_cast<SceneObject*>(t.chain[t.anchorLevel].object));
    }
    // Rebuilding waits until all renderers are handled, so many joins and leaves cost a batch one
    // rebuild.
    for (auto& b : s.batches)
        if (b->dirty && !b->members.empty()) Rebuild(*b);
    std::erase_if(s.batches, [](const std::unique_ptr<StaticBatch>& b) { return b->members.empty(); });
}

const std::vector<std::unique_ptr<StaticBatch>>& StaticBatches() { return S().batches; }

// The range check comes first because shifting a 32-bit value by 32 or more is undefined.
bool InBatch(const MeshRenderer* r, uint32_t part) { return part < 32 && (r->batchedParts >> part & 1u) != 0; }

void ForgetRenderer(MeshRenderer* r) {
    auto& s = S();
    auto it = s.tracks.find(r);
    if (it == s.tracks.end()) return;
    // Leave needs the track's batch list, so it runs before the erase.
    Leave(r, it->second);
    s.tracks.erase(it);
}

void ClearStaticBatches() {
    auto& s = S();
    // Writes to each tracked renderer, so all of them must still exist here.
    for (auto& [r, t] : s.tracks) const_cast<MeshRenderer*>(r)->batchedParts = 0;
    s.tracks.clear();
    s.batches.clear();
}

} // namespace tv::detail
