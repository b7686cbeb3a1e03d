#pragma once
#include "engine/assets/Resources.h"
#include "engine/math/Math.h"
#include "engine/render/Texture.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace tv {

// Surface look of a renderer. Loaded from "X.mat.json" (a resource, shared by every renderer
// that names it) or written inline in a renderer's JSON.
class Material : public Resource {
public:
    Color color{1, 1, 1, 1};                 // main colour (alpha used when transparent)
    std::shared_ptr<Texture> mainTexture;    // nullptr: white
    Vec2 mainTextureOffset{0.0f, 0.0f};
    Vec2 mainTextureScale{1.0f, 1.0f};
    Color emission{0, 0, 0, 1};              // added light, rgb
    bool transparent = false;                // blended, drawn after opaque, back to front
    bool unlit = false;                      // colour x texture only, no lighting
    bool doubleSided = false;                // drawn from both sides
    float specular = 0.25f;                  // highlight strength 0..1
    float smoothness = 0.5f;                 // highlight tightness 0..1
    int renderQueue = 0;                     // within its pass, lower first

    // A copy for one renderer; its name gets " (Instance)".
    std::shared_ptr<Material> Clone() const;
    void SetTransparent(bool t) { transparent = t; }

    // Fields of a material object. Unknown keys and bad values are reported in `error` (and the
    // rest is still read). Texture paths are loaded through Resources.
    bool Read(const nlohmann::json& j, std::string& error);
    static std::shared_ptr<Material> FromJson(const nlohmann::json& j, std::string& error);

    // The look of a renderer without materials: plain white, lit.
    static std::shared_ptr<Material> Default();
};

// Resource loader for Material (".mat.json"). Called by RegisterRenderTypes.
void RegisterMaterialLoader();

} // namespace tv
