/*
 * Turns material JSON into Material objects. The loader reads and parses a file, FromJson starts
 * from a default material, and Read overwrites the fields the JSON names. Problems are gathered
 * into one error string instead of stopping the read, so a file with one bad field still yields a
 * usable material.
 */
#include "engine/render/Material.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Types.h"
#include "engine/platform/Files.h"

namespace tv {
namespace {

void AddError(std::string& error, const std::string& e) {
    if (!error.empty()) error += "; ";
    error += e;
}

bool ReadVec2(Vec2& out, const nlohmann::json& j) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = Vec2(j[0].get<float>(), j[1].get<float>());
    return true;
}

// The test is written as a negated range so that NaN, which fails both comparisons, is rejected
// too. A rejected value leaves the output unchanged.
bool ReadUnit(float& out, const nlohmann::json& j) {
    if (!j.is_number()) return false;
    float v = j.get<float>();
    if (!(v >= 0.0f && v <= 1.0f)) return false;
    out = v;
    return true;
}

} // namespace

// The copy is shallow: it has its own colours and numbers but points to the same texture object,
// so editing that texture shows in both.
std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(*this);
    m->name = name + " (Instance)";
    return m;
}

bool Material::Read(const nlohmann::json& j, std::string& error) {
    if (!j.is_object()) {
        AddError(error, "a material is a JSON object");
        return false;
    }
    // The caller may pass in a string that already holds errors, so success means that this call
    // added nothing, not that the string is empty.
    const size_t before = error.size();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const nlohmann::json& v = *it;
        // For booleans and integers below, the assignment sits in a comma expression that ends in
        // true. Without it, storing false or 0 would count as a bad value.
        bool ok = true;
        if (k == "comment") continue;
        if (k == "color") ok = ReadColor(color, v);
        else if (k == "emission") ok = ReadColor(emission, v);
        else if (k == "texture") {
            if (v.is_null()) mainTexture.reset();
            else if (!v.is_string()) ok = false;
            else {
                // A missing texture leaves the pointer null and adds its own message; ok stays
                // true so that the same key is not reported twice.
                mainTexture = Resources::Load<Texture>(v.get<std::string>());
                if (!mainTexture) AddError(error, "texture not found: " + v.get<std::string>());
            }
        } else if (k == "offset") ok = ReadVec2(mainTextureOffset, v);
        else if (k == "scale") ok = ReadVec2(mainTextureScale, v);
        else if (k == "transparent") ok = v.is_boolean() && (transparent = v.get<bool>(), true);
        else if (k == "unlit") ok = v.is_boolean() && (unlit = v.get<bool>(), true);
        else if (k == "doubleSided") ok = v.is_boolean() && (doubleSided = v.get<bool>(), true);
        else if (k == "specular") ok = ReadUnit(specular, v);
        else if (k == "smoothness") ok = ReadUnit(smoothness, v);
        else if (k == "renderQueue") ok = v.is_number_integer() && (renderQueue = v.get<int>(), true);
        else {
            AddError(error, "unknown material field " + k);
            continue;
        }
        if (!ok) AddError(error, "bad value for material " + k + ": " + v.dump());
    }
    return error.size() == before;
}

// Null comes back only for JSON that is no object. With bad fields the material is still returned,
// so callers must look at the error string as well.
std::shared_ptr<Material> Material::FromJson(const nlohmann::json& j, std::string& error) {
    auto m = std::make_shared<Material>();
    m->Read(j, error);
    return j.is_object() ? m : nullptr;
}

// One shared object, made on first use. Changing it changes every renderer that uses it; Clone
// gives a separate copy.
std::shared_ptr<Material> Material::Default() {
    static std::shared_ptr<Material> m;
    if (!m) {
        m = std::make_shared<Material>();
        m->name = m->path = "Default";
    }
    return m;
}

void RegisterMaterialLoader() {
    Resources::RegisterLoader<Material>({".mat.json"}, [](const std::string& file, const std::string&) {
        auto text = Files::ReadAll(file);
        if (!text) return std::shared_ptr<Material>();
        auto j = ParseJson(*text);
        if (j.is_discarded() || !j.is_object()) {
            Log::Error("Material file is not a JSON object: " + file);
            return std::shared_ptr<Material>();
        }
        std::string error;
        auto m = Material::FromJson(j, error);
        if (!error.empty()) Log::Error("Material " + file + ": " + error);
        return m;
    });
}

} // namespace tv
