#pragma once
#include "engine/core/Scene.h"
#include "engine/core/Types.h"

#include <string>

namespace tv {

// Text drawn in the world (gauges, signs): a flat mesh of glyph quads in the object's x-y plane,
// facing the object's -z, centred on the object. Builds the mesh and material of a MeshRenderer
// on its object (adding one when missing) whenever the text, size or colour changes.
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

private:
    std::string mText;
    float mSize = 0.1f; // line height in world units
    Color mColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool mDirty = true;
};

} // namespace tv
