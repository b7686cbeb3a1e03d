/*
 * Describes the live scene for scripts: as a JSON tree, as the text of one object, or as the
 * screen point where an object can be tapped. Collect refreshes the UI layout and lets Tree walk
 * down from each root. It also keeps the path of a pending screenshot, which scripts and the
 * runner set and Runner::Frame takes once the picture is drawn.
 */
#include "engine/runner/SceneDump.h"

#include "engine/core/Dump.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Services.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"

namespace tv {
namespace {
// Empty means no request. There is one slot, so a new request replaces one not yet taken.
std::string gShot;
}

// Recurses depth first and includes inactive children. "active" is the object's own flag, so it
// can be true beneath an inactive parent.
nlohmann::json SceneDump::Tree(SceneObject* obj) {
    nlohmann::json n;
    n["name"] = obj->name;
    n["active"] = obj->activeSelf();
    nlohmann::json comps = nlohmann::json::array();
    for (auto& c : obj->components()) {
        const char* t = c->TypeName();
        if (std::string(t) == "BuiltFrom") continue;
        comps.push_back(*t ? t : "?");
    }
    n["components"] = comps;
    if (auto text = TextOf(obj)) n["text"] = *text;
    // Screen pixels from the top-left corner, like script coordinates: [x, y, width, height].
    if (auto r = UiSystem::ScreenRectOf(obj)) {
        // On a screen 720 high, a rect from (100, 600) to (300, 680) becomes [100, 40, 200, 80].
        const float h = UiSystem::ScreenSize().y;
        n["rect"] = {r->min.x, h - r->max.y, r->max.x - r->min.x, r->max.y - r->min.y};
    }
    nlohmann::json kids = nlohmann::json::array();
    for (auto& ch : obj->children())
        if (!ch->IsDestroyed()) kids.push_back(Tree(ch.get()));
    n["children"] = kids;
    return n;
}

nlohmann::json SceneDump::Collect() {
    nlohmann::json j = Dump::Collect();
    // Must run before Tree, or the rects could be those of an older layout.
    UiSystem::RebuildLayouts();
    nlohmann::json roots = nlohmann::json::array();
    for (SceneObject* r : SceneManager::AllRoots()) roots.push_back(Tree(r));
    j["scene"] = roots;
    // A section that Dump has already filled is kept.
    if (!j.contains("platform")) j["platform"] = PlatformServices::DumpJson();
    return j;
}

std::optional<std::string> SceneDump::TextOf(SceneObject* obj) { return UiSystem::TextOf(obj); }

// UI elements answer first. Other objects need a main camera and a point in front of it; a point
// beyond the screen's edges is still returned.
std::optional<Vec2> SceneDump::ScreenPointOf(SceneObject* obj) {
    if (auto p = UiSystem::ScreenCenterOf(obj)) return p;
    Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    // A scene object is tapped where it can be hit: the middle of its collision mesh, else of its
    // own mesh, else its origin.
    Vec3 target = obj->transform().position();
    const MeshRenderer* shape = nullptr;
    // Looks at direct children only and stops at the first active one with both a collider and a
    // mesh renderer.
    for (auto& ch : obj->children())
        if (ch->activeInHierarchy() && ch->GetComponent<Collider>())
            if ((shape = ch->GetComponent<MeshRenderer>())) break;
    if (!shape && obj->GetComponent<Collider>()) shape = obj->GetComponent<MeshRenderer>();
    if (!shape) shape = obj->GetComponent<MeshRenderer>();
    if (shape && shape->sharedMesh()) target = shape->bounds().center;
    Vec3 s = cam->WorldToScreenPoint(target);
    // A point level with or behind the camera has no usable projection.
    if (s.z <= 0.0f) return std::nullopt;
    return Vec2(s.x, s.y);
}

void SceneDump::RequestScreenshot(const std::string& path) { gShot = path; }
bool SceneDump::HasScreenshotRequest() { return !gShot.empty(); }
std::string SceneDump::TakeScreenshotRequest() {
    std::string s = std::move(gShot);
    // A moved-from string may hold anything, so it is cleared to mean "no request".
    gShot.clear();
    return s;
}

} // namespace tv
