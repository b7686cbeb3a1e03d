#pragma once
#include "engine/core/Scene.h"
#include "engine/core/Types.h"

#include <memory>
#include <string>
#include <vector>

namespace tv {

class Material;
class Mesh;
class MeshRenderer;

// Text drawn in the world (gauges, signs): a flat mesh of glyph quads in the object's x-y plane,
// facing the object's -z, centred on the object. Builds the mesh and material of a MeshRenderer
// on its object (adding one when missing) whenever the text, size or colour changes.
// The glyphs come from the font atlas pages, one sub-mesh and one unlit transparent material each.
class TextMesh : public Component {
    TV_COMPONENT(TextMesh)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Field("text", &TextMesh::mText);
        b.Field("size", &TextMesh::mSize);
        b.Field("color", &TextMesh::mColor);
    }

    const std::string& text() const { return mText; }
    void SetText(const std::string& t);
    float size() const { return mSize; }
    void SetSize(float s);
    const Color& color() const { return mColor; }
    void SetColor(const Color& c);

    void Awake() override;
    void LateUpdate() override;

    // Builds the mesh now when something changed (otherwise the next late update does).
    void Refresh();
    // Glyph rasterisation size in pixels; the quads are scaled to `size` world units a line.
    static constexpr int kPixelSize = 48;

private:
    void Rebuild();

    std::string mText;
    float mSize = 0.1f; // line height in world units
    Color mColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool mDirty = true;
    std::shared_ptr<Mesh> mMesh;
    std::vector<std::shared_ptr<Material>> mMaterials;
};

} // namespace tv
