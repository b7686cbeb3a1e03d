// One headless frame of the workshop with the computer or the air-conditioning game running,
// against the idle workshop frame.
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/runner/Runner.h"
#include "game/Game.h"
#include "game/core/Player.h"
#include "game/frame/Level.h"
#include "game/minigames/AirConditioning.h"
#include "game/minigames/ComputerGame.h"
#include "game/ui/PanelMiniGames.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

using namespace tv;

namespace {

struct TempDir {
    std::string path;
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "torvane-minigame-XXXXXX").string();
        // mkdtemp writes the final name into the string's own buffer. On failure path stays empty
        // and the destructor has nothing to remove.
        if (mkdtemp(tmpl.data())) path = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code form reports a file error instead of throwing, which in a destructor
        // would end the program.
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

bool Loaded() {
    if (!Level::inst || !Level::mLoaded) return false;
    auto* screen = Level::inst->LoadScreen.get();
    return screen && !screen->activeSelf();
}

void Step() {
    Input::BeginFrame();
    Runner::Frame(0.02f);
}

// Arg 0: the idle workshop; 1: the computer game; 2: the air-conditioning game (both opened by
// the developer launcher, so they need no job on the lift).
void BM_HeadlessFrameWithGame(benchmark::State& state) {
    Log::SetEcho(false);
    // Destroyed on leaving the function, so the folder is still there when Shutdown runs.
    TempDir dir;
    RunOptions o;
    o.dataDir = dir.path;
    o.seed = 1;
    o.dt = 0.02f;
    if (!Runner::StartHeadless(o, ::GameHooks())) {
        state.SkipWithError("start failed");
        return;
    }
    // At most 2000 steps, 40 s of game time; the result is tested further down.
    for (int i = 0; i < 2000 && !Loaded(); ++i) Step();
    SceneObject* panel = SceneManager::Find("PanelMiniGames");
    auto* launcher = panel ? panel->GetComponent<PanelMiniGames>() : nullptr;
    // Stays true for the idle case, which has nothing to open.
    bool open = true;
    if (state.range(0) == 1 && launcher && Player::mComputer) {
        launcher->StartComputerGame(&Player::mComputer->transform());
        open = Player::mComputer->IsOpen();
    } else if (state.range(0) == 2 && launcher && Player::mAirConditioning) {
        launcher->StartAirConditioning(&Player::mAirConditioning->transform());
        open = Player::mAirConditioning->IsOpen();
    } else if (state.range(0) != 0) {
        // Reached for argument 1 or 2 when the launcher or the game object is missing, so that an
        // idle frame is not timed under a game's name.
        open = false;
    }
    // Both outcomes go on to Shutdown, so the run is ended before the next argument starts its
    // own.
    if (!Loaded() || !open) state.SkipWithError("the game did not open");
    else
        for (auto _ : state) Step();
    Runner::Shutdown();
}
BENCHMARK(BM_HeadlessFrameWithGame)->ArgName("game")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
