// Offscreen 1280x720 frames of the workshop room as the scene lays it out (camera, lights, room,
// lift), empty and with the heaviest bike on the lift. Each frame is waited for.
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/Game.h"
#include "game/vehicles/CarBuilder.h"
#include "game/vehicles/CarData.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

using namespace tv;

namespace {

bool OpenOnce() {
    static int state = 0;  // 0 untried, 1 open, 2 failed
    if (state == 0) {
        Log::SetEcho(false);
        state = Graphics::Open(GraphicsMode::Offscreen, 1280, 720, "bench") && Graphics::HasContext() ? 1 : 2;
        SceneLoader::Install();
        RegisterRenderTypes();
        RegisterPhysicsTypes();
        RegisterGameTypes();
        CarData::Init();
    }
    return state == 1;
}

// The room objects of the workshop scene; the camera keeps only its rendering components.
bool BuildRoom() {
    SceneManager::Reset();
    SceneManager::NewEmptyScene("Room");
    std::ifstream f(std::string(TORVANE_ASSETS_DIR) + "/Scenes/Main.json");
    Json scene = Json::parse(f, nullptr, false);
    if (!scene.is_object() || !scene.contains("objects")) return false;
    int found = 0;
    for (Json o : scene["objects"]) {
        const std::string name = o.value("name", "");
        if (name == "Camera") {
            Json kept = Json::array();
            for (const auto& c : o["components"])
                if (c.value("type", "") == "Camera" || c.value("type", "") == "PostProcessing") kept.push_back(c);
            o["components"] = kept;
            o["rot"] = Json::array({12, -48, 0});
        } else if (name != "Lights") {
            continue;
        }
        SceneLoader::InstantiateJson(o, nullptr, "bench");
        ++found;
    }
    // The first building as a fresh game has it.
    SceneObject* room = SceneManager::ActiveScene()->CreateRoot("Workshop");
    for (const char* piece : {"Brama1", "Podloga1", "Sciana1", "Sufit1", "Szafy1", "Wentylacja1", "Detale1"})
        if (SceneLoader::Instantiate(std::string("Workshops/W1/W1_") + piece, room)) ++found;
    return found == 9;
}

bool PutBike(const std::string& model) {
    SceneObject* obj = SceneLoader::Instantiate("Prefabs/Cars/" + model);
    auto* builder = obj ? obj->GetComponent<CarBuilder>() : nullptr;
    if (!builder) return false;
    obj->name = model;
    builder->Build();
    SceneObject* bike = builder->mCar.get();
    SceneObject::DestroyImmediate(obj);
    return bike != nullptr;
}

// Range 0: the empty room; 1: with a bike on the lift.
void BM_WorkshopRoomFrame(benchmark::State& state) {
    if (!OpenOnce()) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    if (!BuildRoom()) {
        state.SkipWithError("the workshop scene has no room");
        return;
    }
    if (state.range(0) == 1 && !PutBike("Car_6")) {
        state.SkipWithError("no bike");
        return;
    }
    state.SetLabel(state.range(0) == 1 ? "bike on the lift" : "empty room");
    Renderer::RenderFrame();  // uploads
    for (auto _ : state) {
        Renderer::RenderFrame();
        Graphics::Present();
        Graphics::Finish();
    }
    state.counters["draws"] = Renderer::LastFrameStats().drawCalls;
    SceneManager::Reset();
}
BENCHMARK(BM_WorkshopRoomFrame)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
