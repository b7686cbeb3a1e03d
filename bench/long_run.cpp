// The workshop's headless frame after ten game hours against its frames just after loading,
// idle and with the order board open: nothing the frame loop keeps may grow with play time.
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/runner/Runner.h"
#include "engine/ui/Selectable.h"
#include "game/Game.h"
#include "game/core/Level.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr float kDt = 0.02f;
constexpr long kFramesPerGameHour = static_cast<long>(3600.0f / kDt);
constexpr long kWindow = 5000; // frames averaged at the start

// A data folder of its own, removed at the end.
struct TempDir {
    std::string path;
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "torvane-longrun-XXXXXX").string();
        if (mkdtemp(tmpl.data())) path = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

long ResidentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * 4;
}

bool LoadedToTheEnd() {
    if (!Level::inst || !Level::mLoaded) return false;
    auto* screen = Level::inst->LoadScreen.get();
    return screen && !screen->activeSelf();
}

void Frames(long n) {
    for (long i = 0; i < n; ++i) {
        tv::Input::BeginFrame();
        tv::Runner::Frame(kDt);
    }
}

void BM_HeadlessFrameAfterGameHours(benchmark::State& state) {
    tv::Log::SetEcho(false);
    TempDir dir;
    tv::RunOptions o;
    o.mode = tv::RunMode::Headless;
    o.dataDir = dir.path;
    o.seed = 1;
    o.dt = kDt;
    if (dir.path.empty() || !tv::Runner::StartHeadless(o, GameHooks())) {
        state.SkipWithError("start failed");
        return;
    }
    for (int i = 0; i < 2000 && !LoadedToTheEnd(); ++i) Frames(1);
    if (!LoadedToTheEnd()) {
        state.SkipWithError("loading did not end");
        tv::Runner::Shutdown();
        return;
    }
    if (state.range(1)) {
        auto* open = tv::SceneManager::FindActive("PanelTop/ButtonOrders");
        auto* button = open ? open->GetComponent<tv::Button>() : nullptr;
        if (!button) {
            state.SkipWithError("no order board button");
            tv::Runner::Shutdown();
            return;
        }
        button->Click();
    }
    Frames(kWindow); // settle
    const auto before = tv::SceneManager::GetStats();
    const long rssBefore = ResidentKb();
    const auto t0 = std::chrono::steady_clock::now();
    Frames(kWindow);
    const double firstUs =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / kWindow;

    Frames(state.range(0) * kFramesPerGameHour - 3 * kWindow);

    const auto t1 = std::chrono::steady_clock::now();
    for (auto _ : state) Frames(1);
    const double lastUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t1).count() /
                          static_cast<double>(state.iterations());
    const auto after = tv::SceneManager::GetStats();

    state.counters["first_us"] = firstUs;
    state.counters["last_us"] = lastUs;
    state.counters["ratio"] = lastUs / firstUs; // target: within 1.2
    state.counters["starts_waiting"] = static_cast<double>(after.pendingStarts);
    state.counters["behaviours_grown"] = static_cast<double>(after.behaviours) - static_cast<double>(before.behaviours);
    state.counters["timers_grown"] = static_cast<double>(after.timers) - static_cast<double>(before.timers);
    state.counters["objects_grown"] = static_cast<double>(after.objects) - static_cast<double>(before.objects);
    state.counters["rss_grown_kb"] = static_cast<double>(ResidentKb() - rssBefore);
    tv::Runner::Shutdown();
}
// Arguments: game hours, order board open.
BENCHMARK(BM_HeadlessFrameAfterGameHours)
    ->Args({10, 0})
    ->Args({10, 1})
    ->Iterations(kWindow)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
