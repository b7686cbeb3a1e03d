// Whole frames of the game's own ride scene against the workshop's, in one run: offscreen at
// 1280x720 (the ride frame's target is within 1.5x the workshop frame), and headless. The ride
// runs with its road full of traffic. Offscreen frames report their draw calls: "draws" of the
// 3-D picture (shadow pass included), "ui_draws" of the interface; "batching" 0 draws every
// renderer by itself, as before still geometry was merged. BENCH_SCREENSHOT=PREFIX writes the
// frame before the measured ones of each offscreen run to PREFIX-ride-batching1.png and so on.
#include "BenchSupport.h"

#include "engine/core/Scene.h"
#include "engine/render/Render.h"
#include "engine/render/RenderSettings.h"
#include "game/ride/CarSpawner.h"
#include "game/ride/Manager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace tv;

// The workshop loaded, then (ride) the ride scene past its countdown with traffic on the road.
bool Prepare(const bench::DataDir& dir, bool offscreen, bool ride) {
    RunOptions o;
    o.mode = offscreen ? RunMode::Offscreen : RunMode::Headless;
    o.dataDir = dir.path;
    o.seed = 1;
    o.dt = 0.02f;
    Log::SetEcho(false);
    const bool started = offscreen ? Runner::StartOffscreen(o, ::GameHooks()) : Runner::StartHeadless(o, ::GameHooks());
    if (!started || (offscreen && !Graphics::HasContext())) return false;
    for (int i = 0; i < 2000 && !bench::LoadedToTheEnd(); ++i) bench::Frames(1);
    if (!bench::LoadedToTheEnd()) return false;
    QualitySettings::SetLevel(1);
    if (!ride) return true;
    SceneManager::LoadScene("Village");
    bench::Frames(400);
    if (CarSpawner* s = CarSpawner::instance.get()) {
        s->minCarsPerWave = 12;
        s->maxCarsPerWave = 16;
        s->minCarSpawnWait = 0.15f;
        s->maxCarSpawnWait = 0.3f;
        s->minCarWaveWait = s->maxCarWaveWait = 0.2f;
    }
    bench::Frames(600);
    return Manager::instance && !Manager::count && !Manager::gameOver;
}

// range(0): 0 workshop, 1 ride; range(1): 1 offscreen, 0 headless; range(2): batching.
void BM_SceneFrame(benchmark::State& state) {
    const bool ride = state.range(0) == 1, offscreen = state.range(1) == 1;
    Renderer::SetBatching(state.range(2) == 1);
    bench::DataDir dir("ride-scene");
    if (!Prepare(dir, offscreen, ride)) {
        state.SkipWithError(offscreen ? "no offscreen context or the scene did not start" : "the scene did not start");
        Runner::Shutdown();
        return;
    }
    if (const char* shot = std::getenv("BENCH_SCREENSHOT"); shot && offscreen)
        Graphics::Screenshot(std::string(shot) + (ride ? "-ride" : "-workshop") + "-batching" + std::to_string(state.range(2)) + ".png");
    state.SetLabel(std::string(ride ? "ride" : "workshop") + (offscreen ? " offscreen 1280x720" : " headless"));
    for (auto _ : state) {
        Input::BeginFrame();
        Runner::Frame(0.02f);
        if (offscreen) Graphics::Finish();
    }
    if (ride && CarSpawner::instance) state.counters["traffic"] = CarSpawner::instance->ActiveCount();
    if (offscreen) {
        const auto& st = Renderer::LastFrameStats();
        state.counters["draws"] = st.drawCalls;
        state.counters["shadow_draws"] = st.shadowDraws;
        state.counters["ui_draws"] = st.uiDrawCalls;
    }
    Runner::Shutdown();
    Renderer::SetBatching(true);
}
BENCHMARK(BM_SceneFrame)
    ->ArgNames({"ride", "offscreen", "batching"})
    ->Args({0, 1, 0})
    ->Args({0, 1, 1})
    ->Args({1, 1, 0})
    ->Args({1, 1, 1})
    ->Args({0, 0, 1})
    ->Args({1, 0, 1})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
