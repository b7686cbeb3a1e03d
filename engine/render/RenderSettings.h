#pragma once
#include "engine/core/Types.h"
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace tv {

// Scene-wide look. A scene sets it with its "render" key; a scene without one gets the defaults.
//   "render": { "ambient": [0.45, 0.47, 0.52], "ambientIntensity": 1,
//               "fog": { "enabled": true, "color": [0.7, 0.75, 0.8], "start": 20, "end": 80 },
//               "sky": { "top": [...], "horizon": [...], "ground": [...] },
//               "skybox": "Materials/Sky", "shadowDistance": 30 }
class RenderSettings {
public:
    static Color ambientLight;
    static float ambientIntensity;
    static bool fog;
    static Color fogColor;
    static float fogStartDistance;
    static float fogEndDistance;
    // Sky gradient of cameras that clear with the sky.
    static Color skyTop;
    static Color skyHorizon;
    static Color skyGround;
    // When set, the sky takes its colours from this material: colour at the top and a lighter
    // horizon, or its texture wrapped around the view (u around, v from the top down).
    static std::shared_ptr<Material> skybox;
    static float shadowDistance; // metres from the camera that receive the main light's shadow

    static void Reset();
    // Applies a "render" object. Unknown keys and bad values are reported in `error`.
    static bool Apply(const nlohmann::json& j, std::string& error);
};

// Graphics quality 0 (low), 1 (medium), 2 (high): light count, shadows, antialiasing.
class QualitySettings {
public:
    static void SetLevel(int level); // outside 0..2: logged, ignored
    static int GetLevel();
    static int MaxLights();          // point and spot lights per object
    static int ShadowMapSize();      // 0: no shadows
    static int Msaa();               // samples, 0: off
};

// The camera's post-processing (colour grade and vignette). On the camera's object; the pass
// runs while this component is enabled.
class PostProcessing : public Component {
    TV_COMPONENT(PostProcessing)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Field("vignette", &PostProcessing::vignette);
        b.Field("saturation", &PostProcessing::saturation);
        b.Field("contrast", &PostProcessing::contrast);
        b.Field("brightness", &PostProcessing::brightness);
        b.Field("tint", &PostProcessing::tint);
    }
    float vignette = 0.25f;   // darkening of the corners 0..1
    float saturation = 1.08f; // 1: unchanged
    float contrast = 1.05f;   // 1: unchanged
    float brightness = 1.0f;  // multiplier
    Color tint{1, 1, 1, 1};
};

} // namespace tv
