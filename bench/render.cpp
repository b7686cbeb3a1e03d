// Offscreen 1280x720 frames: a lit room (floor, walls, boxes, cylinders, three lights, post-processing)
// at each quality level, against a frame that only clears the screen. Each frame is waited for.
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/render/Render.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

using namespace tv;

namespace {

// The graphics context is opened by whichever benchmark asks first and then shared. A failure is
// remembered too: state 2 makes later calls return false without trying again.
bool OpenOnce() {
    static int state = 0; // 0 untried, 1 open, 2 failed
    if (state == 0) {
        Log::SetEcho(false);
        // && binds tighter than ?:, so state becomes 1 only when Open succeeded and a context
        // exists; either one failing gives 2.
        state = Graphics::Open(GraphicsMode::Offscreen, 1280, 720, "bench") && Graphics::HasContext() ? 1 : 2;
        SceneLoader::Install();
        RegisterRenderTypes();
    }
    return state == 1;
}

void Add(const char* json) { SceneLoader::InstantiateJson(Json::parse(json), nullptr, "bench"); }

void BuildClearScene() {
    SceneManager::Reset();
    SceneManager::NewEmptyScene("Clear");
    Add(R"({"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "clearFlags": "color"}]})");
}

// Resetting before building lets this be called for each quality level and each repeat without
// objects piling up from the previous room.
void BuildRoom() {
    SceneManager::Reset();
    SceneManager::NewEmptyScene("Room");
    Add(R"({"name": "Cam", "tag": "MainCamera", "pos": [0, 2.6, -6.5], "rot": [14, 0, 0],
        "components": [{"type": "Camera", "fieldOfView": 60}, {"type": "PostProcessing"}]})");
    Add(R"({"name": "Sun", "rot": [55, -35, 0], "components": [{"type": "Light", "kind": "directional", "intensity": 0.9,
        "color": [1, 0.96, 0.9], "shadows": true}]})");
    Add(R"({"name": "LampA", "pos": [-2.5, 2.6, 1], "components": [{"type": "Light", "kind": "point", "color": [1, 0.7, 0.4],
        "intensity": 1.4, "range": 7}]})");
    Add(R"({"name": "LampB", "pos": [2.5, 2.8, -1], "components": [{"type": "Light", "kind": "spot", "color": [0.8, 0.9, 1],
        "intensity": 1.4, "range": 9, "spotAngle": 70}]})");
    Add(R"({"name": "Floor", "components": [{"type": "MeshRenderer", "mesh": {"primitive": "plane", "size": [12, 12]},
        "material": {"color": [0.55, 0.57, 0.6]}}]})");
    Add(R"({"name": "WallBack", "pos": [0, 2, 6], "components": [{"type": "MeshRenderer",
        "mesh": {"primitive": "box", "size": [12, 4, 0.2]}, "material": {"color": [0.85, 0.8, 0.7]}}]})");
    Add(R"({"name": "WallLeft", "pos": [-6, 2, 0], "components": [{"type": "MeshRenderer",
        "mesh": {"primitive": "box", "size": [0.2, 4, 12]}, "material": {"color": [0.6, 0.72, 0.85]}}]})");
    Add(R"({"name": "WallRight", "pos": [6, 2, 0], "components": [{"type": "MeshRenderer",
        "mesh": {"primitive": "box", "size": [0.2, 4, 12]}, "material": {"color": [0.6, 0.72, 0.85]}}]})");
    const char* boxes[] = {"[-2, 0.5, 1]", "[-0.5, 0.4, 3]", "[1.8, 0.6, 2]", "[3.5, 0.5, 0]"};
    // The position text is spliced in as a JSON array, so the first box reads "pos": [-2, 0.5, 1].
    // The joined string is a temporary that lives until Add returns, which keeps its c_str()
    // pointer valid during the call.
    for (const char* p : boxes)
        Add((std::string(R"({"name": "Box", "pos": )") + p +
             R"(, "rot": [0, 20, 0], "components": [{"type": "MeshRenderer", "mesh": {"primitive": "box", "size": [1, 1, 1]},
               "material": {"color": [0.8, 0.35, 0.2], "specular": 0.4}}]})")
                .c_str());
    const char* cyls[] = {"[0.5, 0.6, 0]", "[-3.5, 0.6, 3]", "[2.8, 0.6, 4]"};
    for (const char* p : cyls)
        Add((std::string(R"({"name": "Drum", "pos": )") + p +
             R"(, "components": [{"type": "MeshRenderer", "mesh": {"primitive": "cylinder", "radius": 0.4, "height": 1.2, "segments": 32},
               "material": {"color": [0.2, 0.5, 0.85], "smoothness": 0.8, "specular": 0.6}}]})")
                .c_str());
}

// OpenGL may queue work and return early, so Finish belongs inside the timed loop; without it the
// time would mostly be that of submitting commands.
void Frames(benchmark::State& state) {
    for (auto _ : state) {
        Renderer::RenderFrame();
        Graphics::Present();
        Graphics::Finish();
    }
    // Read once after the loop, so this is the draw count of the last frame and not a sum over the
    // run.
    state.counters["draws"] = Renderer::LastFrameStats().drawCalls;
}

void BM_ClearFrame(benchmark::State& state) {
    if (!OpenOnce()) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    BuildClearScene();
    Frames(state);
}
// Waiting for the graphics card uses little processor time, so wall-clock time is what decides how
// many iterations fill the half second.
BENCHMARK(BM_ClearFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);

void BM_RoomFrame(benchmark::State& state) {
    if (!OpenOnce()) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    // The level is chosen before the room is built and its first frame drawn, so that warm-up
    // frame already runs at the measured quality.
    QualitySettings::SetLevel(static_cast<int>(state.range(0)));
    BuildRoom();
    Renderer::RenderFrame(); // uploads
    Frames(state);
    // Quality is global state. Putting level 1 back means the screenshot benchmark, which sets no
    // level itself, does not inherit the last one measured here.
    QualitySettings::SetLevel(1);
}
// Both ends are included: three runs, with levels 0, 1 and 2.
BENCHMARK(BM_RoomFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);

// Reading back and encoding one 1280x720 picture of the room.
void BM_Screenshot(benchmark::State& state) {
    if (!OpenOnce()) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    // mkdtemp overwrites the six X characters in place, so it needs a writable, null-terminated
    // buffer; dir then holds the real folder name.
    std::string dir = (std::filesystem::temp_directory_path() / "torvane-shot-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    BuildRoom();
    // The picture is drawn once before the loop, so the passes time only taking and writing the
    // screenshot, not rendering.
    Renderer::RenderFrame();
    Graphics::Present();
    const std::string file = dir + "/shot.png";
    for (auto _ : state)
        if (!Graphics::Screenshot(file)) state.SkipWithError("screenshot failed");
    // The error_code overloads report a failure in ec instead of throwing, so a missing file does
    // not keep the folder from being removed.
    std::error_code ec;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file, ec));
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_Screenshot)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);

} // namespace

BENCHMARK_MAIN();
