#pragma once
#include "engine/core/Types.h"
#include "engine/render/Texture.h"

#include <memory>
#include <vector>

namespace tv {

// A glow drawn over the picture at the object's screen position (headlights, lamps).
// Its size grows with the square root of the brightness; 0 hides it.
class LensFlare : public Component {
    TV_COMPONENT(LensFlare)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Field("brightness", &LensFlare::brightness);
        b.Field("color", &LensFlare::color);
        b.Field("size", &LensFlare::size);
        b.Field("texture", &LensFlare::texture);
    }

    float brightness = 1.0f;
    Color color{1.0f, 0.95f, 0.8f, 1.0f};
    float size = 0.12f; // glow diameter at brightness 1, as a fraction of the viewport height
    std::shared_ptr<Texture> texture; // nullptr: a soft round glow

    static const std::vector<LensFlare*>& allFlares();

    ~LensFlare() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace tv
