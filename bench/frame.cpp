// One headless frame of the idle workshop scene, and the start-up to the end of the loading
// sequence (loading scene, "Main" in the background, every state file read).
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/runner/Runner.h"
#include "game/Game.h"
#include "game/frame/Level.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

tv::RunOptions Options() {
    tv::RunOptions o;
    o.mode = tv::RunMode::Headless;
    // A fixed folder, shared by both benchmarks and not removed here, so a start may find what an
    // earlier one left.
    o.dataDir = (std::filesystem::temp_directory_path() / "torvane-bench").string();
    o.seed = 1;
    o.dt = 0.02f;
    return o;
}

bool LoadedToTheEnd() {
    if (!Level::inst || !Level::mLoaded) return false;
    // An empty LoadScreen counts as not loaded yet.
    auto* screen = Level::inst->LoadScreen.get();
    return screen && !screen->activeSelf();
}

void RunUntilLoaded() {
    // Gives up silently after 2000 frames, 40 s of game time at 0.02 s each; LoadedToTheEnd tells
    // the two ends apart.
    for (int i = 0; i < 2000 && !LoadedToTheEnd(); ++i) {
        tv::Input::BeginFrame();
        tv::Runner::Frame(0.02f);
    }
}

void BM_HeadlessFrameIdleMain(benchmark::State& state) {
    tv::Log::SetEcho(false);
    if (!tv::Runner::StartHeadless(Options(), GameHooks())) {
        state.SkipWithError("start failed");
        return;
    }
    // Loading runs before the loop, so that only idle frames are timed.
    RunUntilLoaded();
    if (!LoadedToTheEnd()) {
        state.SkipWithError("loading did not end");
        return;
    }
    for (auto _ : state) {
        tv::Input::BeginFrame();
        tv::Runner::Frame(0.02f);
    }
    tv::Runner::Shutdown();
}
BENCHMARK(BM_HeadlessFrameIdleMain)->Unit(benchmark::kMicrosecond);

void BM_StartupToEndOfLoading(benchmark::State& state) {
    tv::Log::SetEcho(false);
    for (auto _ : state) {
        if (!tv::Runner::StartHeadless(Options(), GameHooks())) {
            state.SkipWithError("start failed");
            return;
        }
        RunUntilLoaded();
        // Each start is paired with a Shutdown, whose time is kept out of the figure by the pause.
        state.PauseTiming();
        tv::Runner::Shutdown();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToEndOfLoading)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
