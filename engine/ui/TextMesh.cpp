/*
 * Builds a flat mesh and its materials from a string, a size and a colour, and hands them to the
 * MeshRenderer on the same object. The setters just store the value and mark it dirty; Refresh,
 * run from Awake and LateUpdate, then rebuilds once however many setters were called. Rebuild
 * groups the glyph quads by atlas page, so that sub-mesh i goes with material i. The mesh and
 * material objects are reused between rebuilds.
 */
#include "engine/ui/TextMesh.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Font.h"

#include <cmath>

namespace tv {

void TextMesh::SetText(const std::string& t) {
    if (t == mText) return;
    mText = t;
    mDirty = true;
}

void TextMesh::SetSize(float s) {
    if (s == mSize) return;
    mSize = s;
    mDirty = true;
}

void TextMesh::SetColor(const Color& c) {
    if (c == mColor) return;
    mColor = c;
    mDirty = true;
}

void TextMesh::Awake() { Refresh(); }
void TextMesh::LateUpdate() { Refresh(); }

void TextMesh::Refresh() {
    // Without an object the dirty flag stays set, so the change is kept for a later call.
    if (!mDirty || !gameObject()) return;
    mDirty = false;
    Rebuild();
}

void TextMesh::Rebuild() {
    MeshRenderer* r = GetComponent<MeshRenderer>();
    if (!r) {
        // The shadow flags are set just on a renderer added here; one that already exists keeps
        // its own.
        r = gameObject()->AddComponent<MeshRenderer>();
        r->castShadows = false;
        r->receiveShadows = false;
    }
    if (!mMesh) {
        mMesh = std::make_shared<Mesh>();
        mMesh->name = "TextMesh";
    }
    Mesh& m = *mMesh;
    m.vertices.clear();
    m.normals.clear();
    m.uv.clear();
    m.colors.clear();
    m.indices.clear();
    m.subMeshes.clear();

    // Glyph quads in pixels, y up, centred on the origin.
    TextLayout layout;
    float scale = 0.0f;
    // If a condition fails, the layout stays empty and the code below still runs, which removes
    // the previous text from the renderer.
    if (!mText.empty() && std::isfinite(mSize) && mSize > 0.0f && FontLibrary::Available()) {
        TextSettings s;
        s.fontSize = kPixelSize;
        s.alignment = TextAnchor::MiddleCenter;
        s.wrap = false;
        layout = LayoutText(ParseRichText(mText, false), s, UiRect{});
        const float lineHeight = FontLibrary::LineMetrics(false, kPixelSize).lineHeight;
        // World units per pixel: a 60 pixel line at size 0.1 gives about 0.00167, so a 30 pixel
        // glyph becomes 0.05 high.
        scale = lineHeight > 0.0f ? mSize / lineHeight : 0.0f;
    }

    // One sub-mesh per atlas page, in the order the pages first appear.
    std::vector<std::shared_ptr<Texture>> pages;
    for (const TextQuad& q : layout.quads) {
        bool known = false;
        for (auto& p : pages) known = known || p == q.texture;
        if (!known) pages.push_back(q.texture);
    }
    for (const auto& page : pages) {
        Mesh::SubMesh sub;
        sub.start = static_cast<uint32_t>(m.indices.size());
        for (const TextQuad& q : layout.quads) {
            if (q.texture != page) continue;
            const Vec2 lo = q.rect.min * scale, hi = q.rect.max * scale;
            // Atlas rows run from the top; mesh texture coordinates from the bottom.
            const float u0 = q.uv.x, u1 = q.uv.z, vTop = 1.0f - q.uv.y, vBottom = 1.0f - q.uv.w;
            // Indices count from the start of the whole mesh, not of the sub-mesh, so each quad
            // adds its first vertex.
            const auto first = static_cast<uint32_t>(m.vertices.size());
            // Corners go bottom left, bottom right, top right, top left; the texture coordinates
            // must keep this order.
            m.vertices.insert(m.vertices.end(), {{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}});
            m.uv.insert(m.uv.end(), {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}});
            for (int i = 0; i < 4; ++i) m.normals.push_back({0, 0, -1});
            // Front faces are clockwise seen from -z.
            m.indices.insert(m.indices.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
        }
        sub.count = static_cast<uint32_t>(m.indices.size()) - sub.start;
        m.subMeshes.push_back(sub);
    }
    m.RecalculateBounds();
    m.MarkDirty();

    // Shrinking drops surplus materials; growing adds null entries, which the loop fills.
    mMaterials.resize(pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
        if (!mMaterials[i]) {
            mMaterials[i] = std::make_shared<Material>();
            mMaterials[i]->name = "TextMesh";
            mMaterials[i]->unlit = true;
            mMaterials[i]->transparent = true;
            mMaterials[i]->specular = 0.0f;
        }
        // Assigned on each rebuild, because new text may meet the pages in another order.
        mMaterials[i]->mainTexture = pages[i];
        mMaterials[i]->color = mColor;
    }
    r->mesh = mMesh;
    r->SetSharedMaterials(mMaterials);
}

} // namespace tv
