// Developer preview of a generated bike: builds its placeholder hierarchy in a lit scene
// offscreen and writes a picture.
//   bike_preview --model C_1 --out x.png [--yaw DEG] [--pitch DEG] [--dist M] [--size WxH]
//                [--template PATH] [--colliders] [--body]
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/runner/Runner.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct Args {
    std::string model = "C_1";
    std::string tmpl;
    std::string out = "bike.png";
    float yaw = 35.0f, pitch = 14.0f, dist = 3.1f;
    int width = 1280, height = 720;
    bool colliders = false;
    bool body = false; // as the lift shows it: engine and chassis groups closed
};

// Walks the whole subtree and switches off just the renderer of a matching object. The object
// itself stays active, and its children are still visited and judged by their own names. The match
// is case-sensitive and may sit anywhere in the name.
void HideColliders(tv::SceneObject* o) {
    if (o->name.find("Kolizja") != std::string::npos)
        if (auto* r = o->GetComponent<tv::MeshRenderer>()) r->SetEnabled(false);
    for (const auto& c : o->children()) HideColliders(c.get());
}

bool Parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        const std::string k = argv[i];
        // Moves i only when a value follows. At the end of the line it returns false, the option's
        // branch fails, and the chain runs down to the final else, so a missing value is refused
        // like an unknown option.
        auto next = [&](std::string& v) {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        std::string v;
        if (k == "--colliders") a.colliders = true;
        else if (k == "--body") a.body = true;
        else if (k == "--model" && next(v)) a.model = v;
        else if (k == "--template" && next(v)) a.tmpl = v;
        else if (k == "--out" && next(v)) a.out = v;
        else if (k == "--yaw" && next(v)) a.yaw = std::strtof(v.c_str(), nullptr);
        else if (k == "--pitch" && next(v)) a.pitch = std::strtof(v.c_str(), nullptr);
        else if (k == "--dist" && next(v)) a.dist = std::strtof(v.c_str(), nullptr);
        else if (k == "--size" && next(v)) {
            // Both numbers must be read, so "1280" alone fails with a count of 1. Each side may be
            // from 16 to 8192, both ends included.
            if (std::sscanf(v.c_str(), "%dx%d", &a.width, &a.height) != 2 || a.width < 16 || a.height < 16 ||
                a.width > 8192 || a.height > 8192)
                return false;
        } else return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Args a;
    if (!Parse(argc, argv, a)) {
        std::fprintf(stderr, "usage: bike_preview --model C_1 --out x.png [--yaw DEG] [--pitch DEG] [--dist M] "
                             "[--size WxH] [--template PATH] [--colliders] [--body]\n");
        return 2;
    }
    // With the default model this gives Prefabs/CarPlaceholders/C_1. When --template is given, the
    // model name is not used.
    if (a.tmpl.empty()) a.tmpl = "Prefabs/CarPlaceholders/" + a.model;
    // Both variables must be set before Runner::Run, so that SDL finds them when it starts and
    // needs neither a window nor a sound device. The final 1 replaces a value already in the
    // environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::error_code ec;
    // The process id keeps previews running at the same time out of each other's data folder.
    const auto data = std::filesystem::temp_directory_path() / ("bike_preview_" + std::to_string(::getpid()));
    std::filesystem::create_directories(data, ec);

    tv::RunOptions o;
    o.mode = tv::RunMode::Offscreen;
    o.dataDir = data.string();
    o.frames = 3;
    o.dt = 1.0f / 30.0f;
    o.seed = 1;
    o.screenshot = a.out;
    o.width = a.width;
    o.height = a.height;
    tv::GameHooks hooks;
    bool built = false;
    // Captures main's locals by reference, which holds because they outlive the Run call below.
    // The hook has no result of its own, so it reports success through built.
    hooks.beforeFirstScene = [&] {
        tv::SceneManager::NewEmptyScene("Preview");
        std::string error;
        tv::RenderSettings::Apply({{"ambient", {0.42, 0.43, 0.48}}, {"ambientIntensity", 1.0}, {"shadowDistance", 12}},
                                  error);
        // Radians are for sin and cos only; the camera's rot below takes the angles in degrees.
        const float y = a.yaw * 3.14159265f / 180.0f, p = a.pitch * 3.14159265f / 180.0f;
        const float cy = 0.55f;
        // Places the camera on a sphere of radius dist around a point cy above the origin. Yaw 0
        // and pitch 0 give (0, 0.55, -3.1) at the default distance; the default angles give about
        // (-1.73, 1.30, -2.46). A positive pitch raises the camera.
        const float px = -std::sin(y) * std::cos(p) * a.dist, pz = -std::cos(y) * std::cos(p) * a.dist;
        const float py = cy + std::sin(p) * a.dist;
        const tv::Json scene = tv::Json::array({
            {{"name", "Camera"}, {"pos", {px, py, pz}}, {"rot", {a.pitch, a.yaw, 0}},
             {"components", {{{"type", "Camera"}, {"fieldOfView", 36}, {"nearClipPlane", 0.05}, {"farClipPlane", 40},
                              {"clearFlags", "color"}, {"backgroundColor", {0.16, 0.17, 0.2, 1}}}}}},
            {{"name", "Sun"}, {"rot", {50, -30, 0}},
             {"components", {{{"type", "Light"}, {"kind", "directional"}, {"color", {1.0, 0.96, 0.9, 1}},
                              {"intensity", 0.9}, {"shadows", true}}}}},
            {{"name", "Fill"}, {"rot", {20, 150, 0}},
             {"components", {{{"type", "Light"}, {"kind", "directional"}, {"color", {0.7, 0.8, 1.0, 1}},
                              {"intensity", 0.35}}}}},
            {{"name", "Top"}, {"pos", {0.6, 2.6, -0.4}},
             {"components", {{{"type", "Light"}, {"kind", "point"}, {"color", {1.0, 0.95, 0.85, 1}},
                              {"intensity", 0.8}, {"range", 6}}}}},
            {{"name", "Floor"}, {"pos", {0, -0.005, 0}},
             {"components", {{{"type", "MeshRenderer"}, {"mesh", {{"primitive", "plane"}, {"size", {8, 8}}}},
                              {"material", {{"color", {0.48, 0.48, 0.5, 1}}, {"specular", 0.1}}}}}}},
        });
        for (const auto& j : scene) tv::SceneLoader::InstantiateJson(j, nullptr, "preview");
        // A null result leaves built false, which becomes exit code 1 after the run.
        if (auto* bike = tv::SceneLoader::Instantiate(a.tmpl)) {
            if (!a.colliders) HideColliders(bike);
            // Looks at direct children of the bike only, so a group of the same name deeper down
            // stays as it is.
            if (a.body)
                for (const auto& g : bike->children())
                    if (g->name == "_S" || g->name == "_P") g->SetActive(false);
            built = true;
        }
    };
    const int rc = tv::Runner::Run(o, hooks);
    // Has to wait until Run returns, as the game uses this folder as its data directory. Errors go
    // into ec, so a failed removal does not change the exit code.
    std::filesystem::remove_all(data, ec);
    // Tested before rc, because a run without the bike could still end normally with a picture of
    // the bare floor.
    if (!built) {
        std::fprintf(stderr, "bike_preview: cannot instantiate %s\n", a.tmpl.c_str());
        return 1;
    }
    return rc;
}
