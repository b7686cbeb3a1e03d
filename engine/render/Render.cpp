/*
 * Registers the module's component types, asset loaders and scene key, and ties the render
 * settings to scene loading. The key handler applies the settings and raises gSceneSetRender; the
 * scene-loaded handler resets to defaults if the flag is down, then lowers it for the next scene.
 */
#include "engine/render/Render.h"

#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/render/MeshFile.h"

namespace tv {
namespace {
bool gSceneSetRender = false;
int gSceneLoadedHandler = 0;
} // namespace

void RegisterRenderTypes() {
    Types::Add<Camera>();
    Types::Add<Light>();
    Types::Add<MeshRenderer>();
    Types::Add<ParticleSystem>();
    Types::Add<LensFlare>();
    Types::Add<PostProcessing>();
    RegisterTextureLoaders();
    RegisterMaterialLoader();
    RegisterMeshFileLoader();
    SceneLoader::RegisterSceneKey("render", [](const Json& j) {
        std::string error;
        RenderSettings::Apply(j, error);
        if (!error.empty()) Log::Error("Load error: scene render settings: " + error);
        // Raised even after errors, so the fields that did apply are kept.
        gSceneSetRender = true;
    });
    // A scene without "render" starts from the default look.
    if (gSceneLoadedHandler) SceneManager::SceneLoaded().Remove(gSceneLoadedHandler);
    // The id is kept so registering again replaces the handler: a second copy would find the flag
    // already lowered and reset settings the scene had just applied.
    gSceneLoadedHandler = SceneManager::SceneLoaded().Add([](const std::string&) {
        if (!gSceneSetRender) RenderSettings::Reset();
        gSceneSetRender = false;
    });
}

} // namespace tv
