// The scene and template loader: any JSON builds an object or reports why not, raising nothing,
// and an object built from JSON clones to the same tree.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/anim/Anim.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"

namespace {

// Flattens a tree into text so that two trees compare as strings: name, + or - for active, layer,
// component types in order, then the children recursively. An active root on layer 0 with an Image
// and an empty active child A gives "+0[Image,](A+0[]();)". The root's name is left out, so roots
// that differ only in name compare equal.
std::string Shape(const tv::SceneObject& o, bool root) {
    std::string s = (root ? std::string() : o.name) + (o.activeSelf() ? "+" : "-") + std::to_string(o.layer) + "[";
    for (const auto& c : o.components()) s += std::string(c->TypeName()) + ",";
    s += "](";
    for (const auto& child : o.children()) s += Shape(*child, false) + ";";
    return s + ")";
}

void Setup() {
    fuzz::Start();
    tv::Graphics::Open(tv::GraphicsMode::Null, 800, 600, "fuzz");
    tv::AudioEngine::Open(true);
    tv::SceneLoader::Install();
    tv::RegisterRenderTypes();
    tv::RegisterPhysicsTypes();
    tv::RegisterAudioTypes();
    tv::RegisterAnimTypes();
    tv::RegisterUiTypes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The comma expression runs Setup during the initialisation of a static local, so it happens
    // once per process, on the first input.
    static const bool ready = (Setup(), true);
    (void)ready;
    // The false turns parse exceptions off; malformed text comes back as a discarded value
    // instead.
    const auto j = nlohmann::json::parse(fuzz::Bytes(data, size), nullptr, false);
    if (j.is_discarded()) return 0;
    tv::SceneManager::NewEmptyScene("Fuzz");
    tv::SceneObject* o = tv::SceneLoader::InstantiateJson(j, nullptr, "fuzz");
    if (o) {
        fuzz::Check(o->GetComponent<tv::BuiltFrom>() != nullptr, "a built object keeps its JSON");
        tv::SceneObject* copy = tv::SceneLoader::Clone(o);
        fuzz::Check(copy != nullptr, "a built object clones");
        fuzz::Check(Shape(*copy, true) == Shape(*o, true), "a clone is the same tree",
                    Shape(*o, true) + "\n" + Shape(*copy, true));
    }
    tv::SceneManager::Reset();
    return 0;
}
