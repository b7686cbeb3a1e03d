/*
 * Keeps the scene-wide look and the quality level as global state. Apply starts from the defaults,
 * then walks the JSON keys and writes each readable value straight into the static fields.
 * Problems are joined into one error string and do not stop the walk, so one bad field leaves the
 * others applied. The quality getters derive their limits from a single level, which Apply and
 * Reset leave alone.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"

namespace tv {

// Reset repeats these starting values; change both together, or the look before the first reset
// differs from the look after it.
Color RenderSettings::ambientLight{0.42f, 0.44f, 0.50f, 1.0f};
float RenderSettings::ambientIntensity = 1.0f;
bool RenderSettings::fog = false;
Color RenderSettings::fogColor{0.72f, 0.78f, 0.86f, 1.0f};
float RenderSettings::fogStartDistance = 30.0f;
float RenderSettings::fogEndDistance = 120.0f;
Color RenderSettings::skyTop{0.30f, 0.52f, 0.86f, 1.0f};
Color RenderSettings::skyHorizon{0.80f, 0.87f, 0.95f, 1.0f};
Color RenderSettings::skyGround{0.36f, 0.37f, 0.40f, 1.0f};
std::shared_ptr<Material> RenderSettings::skybox;
float RenderSettings::shadowDistance = 30.0f;

void RenderSettings::Reset() {
    ambientLight = {0.42f, 0.44f, 0.50f, 1.0f};
    ambientIntensity = 1.0f;
    fog = false;
    fogColor = {0.72f, 0.78f, 0.86f, 1.0f};
    fogStartDistance = 30.0f;
    fogEndDistance = 120.0f;
    skyTop = {0.30f, 0.52f, 0.86f, 1.0f};
    skyHorizon = {0.80f, 0.87f, 0.95f, 1.0f};
    skyGround = {0.36f, 0.37f, 0.40f, 1.0f};
    skybox.reset();
    shadowDistance = 30.0f;
}

namespace {
void AddError(std::string& error, const std::string& e) {
    if (!error.empty()) error += "; ";
    error += e;
}
bool ReadNonNegative(float& out, const nlohmann::json& j) {
    // The negated comparison also rejects NaN, which a plain "< 0" test would let through. On
    // failure `out` keeps its earlier value.
    if (!j.is_number() || !(j.get<float>() >= 0.0f) || j.get<float>() > 1e6f) return false;
    out = j.get<float>();
    return true;
}
} // namespace

bool RenderSettings::Apply(const nlohmann::json& j, std::string& error) {
    // Comes before the type check, so fields the object omits, or a value that is no object at
    // all, give defaults rather than the previous scene's look.
    Reset();
    if (!j.is_object()) {
        AddError(error, "\"render\" is not an object");
        return false;
    }
    // The caller's string may already hold text, so success is judged by whether it grew, not by
    // whether it is empty.
    const size_t before = error.size();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const nlohmann::json& v = *it;
        bool ok = true;
        if (k == "comment") continue;
        if (k == "ambient") ok = ReadColor(ambientLight, v);
        else if (k == "ambientIntensity") ok = ReadNonNegative(ambientIntensity, v);
        else if (k == "shadowDistance") ok = ReadNonNegative(shadowDistance, v);
        else if (k == "fog") {
            if (v.is_boolean()) fog = v.get<bool>();
            else if (v.is_object()) {
                // Giving an object turns fog on even without "enabled"; an explicit "enabled":
                // false in the loop turns it off again.
                fog = true;
                for (auto f = v.begin(); f != v.end(); ++f) {
                    bool fok = true;
                    // The comma expression yields true whatever was assigned, so a valid false is
                    // not reported as a bad value.
                    if (f.key() == "enabled") fok = f->is_boolean() && (fog = f->get<bool>(), true);
                    else if (f.key() == "color") fok = ReadColor(fogColor, *f);
                    else if (f.key() == "start") fok = ReadNonNegative(fogStartDistance, *f);
                    else if (f.key() == "end") fok = ReadNonNegative(fogEndDistance, *f);
                    else {
                        AddError(error, "unknown render.fog field " + f.key());
                        continue;
                    }
                    if (!fok) AddError(error, "bad value for render.fog." + f.key() + ": " + f->dump());
                }
                // Checked after the loop, because either distance may come first or be missing.
                // With only "start": 150, the end is still the default 120, so an error is added
                // and the end becomes 151.
                if (fogEndDistance <= fogStartDistance) {
                    AddError(error, "render.fog.end must lie beyond start");
                    fogEndDistance = fogStartDistance + 1.0f;
                }
            } else ok = false;
        } else if (k == "sky") {
            if (v.is_object()) {
                for (auto f = v.begin(); f != v.end(); ++f) {
                    bool fok = true;
                    if (f.key() == "top") fok = ReadColor(skyTop, *f);
                    else if (f.key() == "horizon") fok = ReadColor(skyHorizon, *f);
                    else if (f.key() == "ground") fok = ReadColor(skyGround, *f);
                    else {
                        AddError(error, "unknown render.sky field " + f.key());
                        continue;
                    }
                    if (!fok) AddError(error, "bad value for render.sky." + f.key() + ": " + f->dump());
                }
            } else ok = false;
        } else if (k == "skybox") {
            if (v.is_null()) skybox.reset();
            else {
                LoadContext ctx;
                // Material errors are copied from the context and `ok` stays true, so no second
                // "bad value" message is added for them.
                skybox = ReadMaterialRef(v, ctx, "render.skybox");
                for (auto& e : ctx.errors) AddError(error, e);
            }
        } else {
            AddError(error, "unknown render field " + k);
            continue;
        }
        if (!ok) AddError(error, "bad value for render." + k + ": " + v.dump());
    }
    // False means something was reported, not that nothing was applied.
    return error.size() == before;
}

namespace {
int gLevel = 1;
}

void QualitySettings::SetLevel(int level) {
    if (level < 0 || level > 2) {
        Log::Warning("Quality level out of range, ignored: " + std::to_string(level));
        return;
    }
    // Takes effect the next time a getter is called, since the getters compute from the level each
    // time.
    gLevel = level;
}

int QualitySettings::GetLevel() { return gLevel; }
// Level 1, the starting level, gives 4 lights, a 1024 shadow map and no multisampling.
int QualitySettings::MaxLights() { return gLevel == 0 ? 2 : gLevel == 1 ? 4 : 8; }
int QualitySettings::ShadowMapSize() { return gLevel == 0 ? 0 : gLevel == 1 ? 1024 : 2048; }
int QualitySettings::Msaa() { return gLevel == 2 ? 4 : 0; }

} // namespace tv
