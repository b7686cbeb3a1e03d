#pragma once
#include "engine/assets/Resources.h"
#include "engine/core/Types.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"

#include <memory>
#include <string>
#include <vector>

// A look preset of a ride scene: sun, sky, ambient light, fog, street lamps and the handlebar
// material per bike model. A resource ("Ride/Configs/<name>.json").
class SceenConfig : public tv::Resource {
public:
    tv::Quat DirectionalLightRotation{1.0f, 0.0f, 0.0f, 0.0f};
    tv::Color SunCollor{1.0f, 1.0f, 1.0f, 1.0f};
    float lightIntensivity = 1.0f;
    std::shared_ptr<tv::Material> sky;
    float skyboxLightIntensivit = 1.0f;
    tv::Color FogColor{1.0f, 1.0f, 1.0f, 1.0f}; // stored as four bytes 0..255
    bool lightOFF = false;
    tv::Color EnviromentLightColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<std::shared_ptr<tv::Material>> MaterialNaKierownice; // by bike model index 0..5

    // Reads a preset from its JSON; false with a reason on a bad field.
    static bool Read(SceenConfig& out, const nlohmann::json& j, std::string& error);
    // Registers the resource loader for ".json" presets under "Ride/Configs/".
    static void RegisterLoader();
};
