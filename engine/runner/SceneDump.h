#pragma once
#include "engine/core/Scene.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace tv {

// What `dump`, `expect-text` and `tap` read of the scene.
class SceneDump {
public:
    static nlohmann::json Collect();    // {"scene": [...], plus every registered section}
    static nlohmann::json Tree(SceneObject* obj);
    static std::optional<std::string> TextOf(SceneObject* obj);
    // Input coordinates (pixels, bottom-left) of an element's centre, or an object's on screen.
    static std::optional<Vec2> ScreenPointOf(SceneObject* obj);
    static void RequestScreenshot(const std::string& path);
    static std::string TakeScreenshotRequest();
    static bool HasScreenshotRequest();
};

} // namespace tv
