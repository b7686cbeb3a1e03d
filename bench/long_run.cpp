// The workshop's headless frame after ten game hours against its frames just after loading, for
// a player past the tutorial (jobs come and go), idle and with the order board open: nothing the
// frame loop keeps may grow with play time.
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/runner/Runner.h"
#include "engine/ui/Selectable.h"
#include "game/Game.h"
#include "game/core/Level.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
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

// A player past the first-run tutorial, so that jobs come and go on the boards.
bool WritePlayer(const std::string& dir) {
    const std::string plain = "|Main^Cash:123456:78^Level:5^Points:0:0:200^Info:0:0^Native:0:0^Advertising:0^New:0:0:0"
                              "|Tutorial^Main:1^Toolbox:1^Vulcanization:1^Repair:1^Computer:1^AirConditioning:1^FanBelt:1"
                              "|Options^Music:0^Sound:0^Quality:1|X";
    // The save format: a key, then each character xor the key, as UTF-8 (all below 0x800 here).
    const unsigned key = 0x0123;
    std::string bytes;
    auto put = [&](unsigned cp) {
        bytes += static_cast<char>(0xC0 | (cp >> 6));
        bytes += static_cast<char>(0x80 | (cp & 0x3F));
    };
    put(key);
    for (unsigned char ch : plain) put(ch ^ key);
    FILE* f = std::fopen((dir + "/Main.dat").c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// This thread's processor time: other programs on the machine do not count.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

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
    if (dir.path.empty() || !WritePlayer(dir.path) || !tv::Runner::StartHeadless(o, GameHooks())) {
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
    const double t0 = ThreadSeconds();
    Frames(kWindow);
    const double firstUs = (ThreadSeconds() - t0) * 1e6 / kWindow;

    // The boards fill up in the first hour; from then on nothing may grow.
    Frames(kFramesPerGameHour - 3 * kWindow);
    const auto before = tv::SceneManager::GetStats();
    const long rssBefore = ResidentKb();
    Frames((state.range(0) - 1) * kFramesPerGameHour);

    const double t1 = ThreadSeconds();
    for (auto _ : state) Frames(1);
    const double lastUs = (ThreadSeconds() - t1) * 1e6 / static_cast<double>(state.iterations());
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
