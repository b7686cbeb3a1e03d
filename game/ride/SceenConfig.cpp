/*
 * Turns a JSON look preset into a SceenConfig. The registered loader reads the file, parses it and
 * passes the result to Read, which walks the object's keys and checks each value against the form
 * its field needs. The first bad value or unknown key ends the read with a reason, which the
 * loader logs before it returns an empty pointer. Fields that the JSON leaves out keep the
 * defaults given in the class.
 */
#include "game/ride/SceenConfig.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace {

// Fails only on a value of the wrong type. A path that does not load still returns true, with a
// warning and an empty pointer in out, so one absent material does not reject the whole preset.
bool ReadMaterial(std::shared_ptr<tv::Material>& out, const nlohmann::json& j, const std::string& field,
                  std::string& error) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (!j.is_string()) {
        error = field + ": a material path or null";
        return false;
    }
    out = tv::Resources::Load<tv::Material>(j.get<std::string>());
    if (!out) tv::Log::Warning("Look preset: material not found: " + j.get<std::string>());
    return true;
}

// Takes whole and fractional JSON numbers alike; out keeps its old value on failure.
bool ReadFloat(float& out, const nlohmann::json& j, const std::string& field, std::string& error) {
    if (!j.is_number()) {
        error = field + ": a number";
        return false;
    }
    out = j.get<float>();
    return true;
}

} // namespace

// Values go into out as they are met, so a false return can leave it partly filled; the loader
// drops its object in that case.
bool SceenConfig::Read(SceenConfig& out, const nlohmann::json& j, std::string& error) {
    if (!j.is_object()) {
        error = "a look preset is a JSON object";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = it.value();
        if (key == "DirectionalLightRotation") {
            // Euler degrees, or a quaternion as x, y, z, w.
            if (!v.is_array() || (v.size() != 3 && v.size() != 4)) {
                error = key + ": three Euler degrees or a quaternion";
                return false;
            }
            float f[4] = {0, 0, 0, 1};
            for (size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_number()) {
                    error = key + ": numbers";
                    return false;
                }
                f[i] = v[i].get<float>();
            }
            if (v.size() == 3) out.DirectionalLightRotation = tv::math::Euler({f[0], f[1], f[2]});
            else {
                // The JSON gives x, y, z, w but the constructor takes w first. [0, 0, 0, 2]
                // becomes w = 2 with length 2, and is stored as w = 1.
                tv::Quat q(f[3], f[0], f[1], f[2]);
                const float len = glm::length(q);
                // The length is the divisor below, so it must not be near zero; the negated test
                // also turns away a NaN.
                if (!(len > 1e-6f)) {
                    error = key + ": a zero quaternion";
                    return false;
                }
                out.DirectionalLightRotation = q / len;
            }
        } else if (key == "SunCollor" || key == "EnviromentLightColor") {
            tv::Color c;
            if (!tv::ReadColor(c, v)) {
                error = key + ": a colour";
                return false;
            }
            (key == "SunCollor" ? out.SunCollor : out.EnviromentLightColor) = c;
        } else if (key == "FogColor") {
            // Four bytes 0..255.
            if (!v.is_array() || (v.size() != 3 && v.size() != 4)) {
                error = key + ": three or four bytes";
                return false;
            }
            // The fourth byte starts at 255, so a three-byte colour is opaque: [128, 64, 0]
            // becomes about 0.502, 0.251, 0 and 1.
            float f[4] = {255, 255, 255, 255};
            for (size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_number_integer() || v[i].get<int>() < 0 || v[i].get<int>() > 255) {
                    error = key + ": bytes 0..255";
                    return false;
                }
                f[i] = static_cast<float>(v[i].get<int>());
            }
            out.FogColor = {f[0] / 255.0f, f[1] / 255.0f, f[2] / 255.0f, f[3] / 255.0f};
        } else if (key == "lightIntensivity") {
            if (!ReadFloat(out.lightIntensivity, v, key, error)) return false;
        } else if (key == "skyboxLightIntensivit") {
            if (!ReadFloat(out.skyboxLightIntensivit, v, key, error)) return false;
        } else if (key == "lightOFF") {
            if (!v.is_boolean()) {
                error = key + ": true or false";
                return false;
            }
            out.lightOFF = v.get<bool>();
        } else if (key == "sky") {
            if (!ReadMaterial(out.sky, v, key, error)) return false;
        } else if (key == "MaterialNaKierownice") {
            if (!v.is_array()) {
                error = key + ": a list of materials";
                return false;
            }
            // The list replaces what was there. Null or unloadable entries are kept as empty
            // pointers, so later materials stay at their bike model index.
            out.MaterialNaKierownice.clear();
            for (const auto& m : v) {
                std::shared_ptr<tv::Material> mat;
                if (!ReadMaterial(mat, m, key, error)) return false;
                out.MaterialNaKierownice.push_back(mat);
            }
        } else {
            // A misspelt key is reported here instead of leaving its field silently at the
            // default.
            error = "unknown field " + key;
            return false;
        }
    }
    return true;
}

void SceenConfig::RegisterLoader() {
    tv::Resources::RegisterLoader<SceenConfig>({".json"}, [](const std::string& file, const std::string&) {
        auto text = tv::Files::ReadAll(file);
        if (!text) return std::shared_ptr<SceenConfig>();
        // The false argument turns parse exceptions off; malformed text comes back as a discarded
        // value instead.
        auto j = nlohmann::json::parse(*text, nullptr, false);
        auto conf = std::make_shared<SceenConfig>();
        std::string error;
        // The discarded test comes first, so error is still empty for malformed text, and the
        // message below uses that to say "not JSON".
        if (j.is_discarded() || !Read(*conf, j, error)) {
            tv::Log::Error("Look preset " + file + ": " + (error.empty() ? "not JSON" : error));
            return std::shared_ptr<SceenConfig>();
        }
        return conf;
    });
}
