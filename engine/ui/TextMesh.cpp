#include "engine/ui/TextMesh.h"

namespace tv {

void TextMesh::SetText(const std::string& t) { mText = t; mDirty = true; }
void TextMesh::SetSize(float s) { mSize = s; mDirty = true; }
void TextMesh::SetColor(const Color& c) { mColor = c; mDirty = true; }
void TextMesh::Awake() {}
void TextMesh::LateUpdate() {}

} // namespace tv
