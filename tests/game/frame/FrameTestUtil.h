/*
 * Shared helpers for the frame tests: FreshScene prepares the engine and an empty scene, while
 * Named and Sprites make dummy assets that carry only a name and a path.
 */
#pragma once
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Render.h"
#include "engine/render/Texture.h"
#include "engine/ui/Ui.h"

#include <memory>
#include <string>
#include <vector>

// Engine types and loaders the frame classes use; a fresh empty scene per test.
inline tv::Scene* FreshScene(const std::string& name = "Main") {
    // Type registration runs once per process, because the function is inline and all test files
    // share this one flag.
    static bool registered = false;
    if (!registered) {
        registered = true;
        tv::RegisterRenderTypes();
        tv::RegisterAudioTypes();
        tv::RegisterUiTypes();
        tv::SceneLoader::Install();
    }
    tv::Log::SetEcho(false);
    // Drops the earlier scene, so component pointers taken from it must not be used after this
    // call.
    tv::SceneManager::Reset();
    return tv::SceneManager::NewEmptyScene(name);
}

// T needs a default constructor and assignable name and path members.
template <class T>
std::shared_ptr<T> Named(const std::string& name) {
    auto r = std::make_shared<T>();
    r->name = name;
    r->path = name;
    return r;
}

// Keeps order and duplicates: a repeated name gives two separate sprites.
inline std::vector<std::shared_ptr<tv::Sprite>> Sprites(const std::vector<std::string>& names) {
    std::vector<std::shared_ptr<tv::Sprite>> out;
    for (auto& n : names) out.push_back(Named<tv::Sprite>(n));
    return out;
}
