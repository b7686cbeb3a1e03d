/*
 * Holds the mesh and materials a scene object is drawn with, and keeps a list of the enabled
 * renderers as raw pointers. Loading fills the fields through the Read functions; a mesh file
 * named while the component is inactive is only noted, and sharedMesh() reads it on first need.
 * Materials live in sharedMaterials, while mOwn remembers by slot which of them were cloned for
 * this renderer. A slot counts as an own copy only while both vectors hold the same pointer, so
 * assigning to the public field is noticed too.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/Primitives.h"
#include "engine/render/RenderInternal.h"
#include "engine/render/StaticBatch.h"

namespace tv {
namespace {
std::vector<MeshRenderer*>& List() {
    static std::vector<MeshRenderer*> l;
    return l;
}
} // namespace

// Repeats the removal done by OnDisable, because the list does not own its entries and must not
// keep a pointer to a destroyed renderer.
MeshRenderer::~MeshRenderer() {
    detail::ListRemove(List(), this);
    detail::ForgetRenderer(this);
}
// A mesh file left for later is read before the renderer enters the list, so code walking the list
// finds the mesh in place.
void MeshRenderer::OnEnable() {
    sharedMesh();
    detail::ListAdd(List(), this);
}

const std::shared_ptr<Mesh>& MeshRenderer::sharedMesh() const {
    if (!mPendingMesh.empty()) {
        // Unless another mesh was given meanwhile.
        if (!mesh) const_cast<MeshRenderer*>(this)->mesh = Resources::LoadFromFile<Mesh>(mPendingMesh, mPendingFile);
        // The names are cleared whatever the load gave, so a file is tried once and not again on
        // each call.
        mPendingMesh.clear();
        mPendingFile.clear();
    }
    return mesh;
}
void MeshRenderer::OnDisable() {
    detail::ListRemove(List(), this);
    detail::ForgetRenderer(this);
}
const std::vector<MeshRenderer*>& MeshRenderer::allRenderers() { return List(); }

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials[0];
}

// The own copy is forgotten even if m is that very copy; the next material() call then clones it
// again.
void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty()) sharedMaterials.resize(1);
    sharedMaterials[0] = std::move(m);
    if (!mOwn.empty()) mOwn[0].reset();
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
    sharedMaterials = std::move(m);
    mOwn.clear();
}

bool MeshRenderer::HasOwnCopy(size_t i) const {
    return i < mOwn.size() && i < sharedMaterials.size() && mOwn[i] && mOwn[i] == sharedMaterials[i];
}

// Clones the assigned material, or the default one for an empty slot, and puts the clone in both
// vectors; that equality is what HasOwnCopy tests on the next call.
std::shared_ptr<Material> MeshRenderer::material() {
    if (sharedMaterials.empty()) sharedMaterials.resize(1);
    if (mOwn.size() < sharedMaterials.size()) mOwn.resize(sharedMaterials.size());
    if (HasOwnCopy(0)) return mOwn[0];
    const auto& from = sharedMaterials[0] ? sharedMaterials[0] : Material::Default();
    mOwn[0] = from->Clone();
    sharedMaterials[0] = mOwn[0];
    return mOwn[0];
}

std::vector<std::shared_ptr<Material>> MeshRenderer::materials() {
    if (sharedMaterials.empty()) sharedMaterials.resize(1);
    if (mOwn.size() < sharedMaterials.size()) mOwn.resize(sharedMaterials.size());
    for (size_t i = 0; i < sharedMaterials.size(); ++i) {
        if (HasOwnCopy(i)) continue;
        const auto& from = sharedMaterials[i] ? sharedMaterials[i] : Material::Default();
        mOwn[i] = from->Clone();
        sharedMaterials[i] = mOwn[i];
    }
    return sharedMaterials;
}

// Returns a reference, so the empty case needs a static null pointer. With 3 materials, sub-mesh 5
// gets slot 2. An assigned slot may itself be null.
const std::shared_ptr<Material>& MeshRenderer::MaterialFor(size_t subMesh) const {
    static const std::shared_ptr<Material> kNone;
    if (sharedMaterials.empty()) return kNone;
    const auto& m = sharedMaterials[std::min(subMesh, sharedMaterials.size() - 1)];
    return m;
}

Bounds MeshRenderer::bounds() const {
    if (!gameObject()) return {};
    const Mat4 m = transform().LocalToWorld();
    if (!sharedMesh()) return Bounds(Vec3(m[3]), Vec3(0.0f));
    // Equal corners are taken as bounds not computed yet, so they are worked out here on first
    // use.
    if (mesh->boundsMin == mesh->boundsMax && !mesh->vertices.empty()) mesh->RecalculateBounds();
    return Bounds::Transformed(m, mesh->boundsMin, mesh->boundsMax);
}

std::shared_ptr<Material> ReadMaterialRef(const Json& j, LoadContext& ctx, const std::string& where) {
    if (j.is_string()) {
        auto m = Resources::Load<Material>(j.get<std::string>());
        if (!m) ctx.Error(where, "material not found: " + j.get<std::string>());
        return m;
    }
    if (j.is_object()) {
        std::string error;
        auto m = Material::FromJson(j, error);
        if (!error.empty()) ctx.Error(where, error);
        return m;
    }
    ctx.Error(where, "a material is a path or an object: " + j.dump());
    return nullptr;
}

// False means the JSON has the wrong type; an unknown name or bad spec is logged into ctx and
// still returns true. Any file noted earlier is dropped first, so it can't replace the mesh read
// now.
bool MeshRenderer::ReadMesh(const Json& j, LoadContext& ctx) {
    const std::string where = (gameObject() ? gameObject()->name : std::string("?")) + ": MeshRenderer.mesh";
    mPendingMesh.clear();
    mPendingFile.clear();
    if (j.is_null()) {
        mesh.reset();
        return true;
    }
    if (j.is_string() && !Primitives::IsPrimitiveName(j.get<std::string>())) {
        const std::string path = j.get<std::string>();
        mesh = Resources::Cached<Mesh>(path);
        if (mesh) return true;
        const std::string file = Resources::FileOf<Mesh>(path);
        if (file.empty()) ctx.Error(where, "no primitive or mesh named " + path);
        else if (isActiveAndEnabled()) mesh = Resources::LoadFromFile<Mesh>(path, file);
        else mPendingMesh = path, mPendingFile = file; // read when first enabled
        return true;
    }
    if (!j.is_string() && !j.is_object()) return false;
    std::string error;
    mesh = Primitives::FromSpec(j, error);
    if (!mesh) ctx.Error(where, error);
    return true;
}

bool MeshRenderer::ReadMaterials(const Json& j, LoadContext& ctx) {
    if (!j.is_array()) return false;
    const std::string where = (gameObject() ? gameObject()->name : std::string("?")) + ": MeshRenderer.materials";
    std::vector<std::shared_ptr<Material>> list;
    // A null entry keeps its place as an empty slot, so the materials after it stay matched to
    // their sub-meshes.
    for (const auto& e : j) list.push_back(e.is_null() ? nullptr : ReadMaterialRef(e, ctx, where));
    SetSharedMaterials(std::move(list));
    return true;
}

bool MeshRenderer::ReadMaterial(const Json& j, LoadContext& ctx) {
    const std::string where = (gameObject() ? gameObject()->name : std::string("?")) + ": MeshRenderer.material";
    SetSharedMaterials({ReadMaterialRef(j, ctx, where)});
    return true;
}

} // namespace tv
