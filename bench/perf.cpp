// The frame, start-up and memory figures side by side in one run, so that their ratios hold on a
// loaded machine: the headless idle frame of the workshop, the offscreen room and game frames
// against the same frames drawn with the flat shader (their floor), the start-up to the end of
// loading, and the peak memory of whole runs of the game. Offscreen game frames report their draw
// calls: "draws" of the 3-D picture (shadow pass included), "ui_draws" of the interface.
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Render.h"
#include "engine/runner/Runner.h"
#include "game/Game.h"
#include "game/core/Player.h"
#include "game/frame/Level.h"
#include "game/minigames/AirConditioning.h"
#include "game/minigames/ComputerGame.h"
#include "game/minigames/FanBeltGame.h"
#include "game/minigames/ToolScrew.h"
#include "game/minigames/Vulcanization.h"
#include "game/ui/PanelMiniGames.h"
#include "game/ui/PanelTest.h"
#include "game/vehicles/CarBuilder.h"
#include "game/vehicles/UnitData.h"
#include "game/workshop/SingleCar.h"
#include "game/workshop/Unit.h"
#include "game/workshop/Workshop.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

using namespace tv;

namespace {

// A data folder of its own, removed at the end.
struct TempDir {
    std::string path;
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "torvane-perf-XXXXXX").string();
        if (mkdtemp(tmpl.data())) path = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code form reports a file error instead of throwing, as an exception leaving a
        // destructor ends the program. An empty path means that the folder could not be made.
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

// The caller picks headless or offscreen by the start function it hands these to. The fixed seed
// and step make runs comparable; dt is the same 0.02 that the loops pass to Runner::Frame.
RunOptions Options(const std::string& dir) {
    RunOptions o;
    o.dataDir = dir;
    o.seed = 1;
    o.dt = 0.02f;
    return o;
}

bool LoadedToTheEnd() {
    if (!Level::inst || !Level::mLoaded) return false;
    auto* screen = Level::inst->LoadScreen.get();
    return screen && !screen->activeSelf();
}

void RunUntilLoaded() {
    // Stops after 2000 frames, 40 s of game time, even if loading has not ended, so callers test
    // LoadedToTheEnd again.
    for (int i = 0; i < 2000 && !LoadedToTheEnd(); ++i) {
        Input::BeginFrame();
        Runner::Frame(0.02f);
    }
}

// ---------------------------------------------------------------- headless

void BM_HeadlessIdleFrame(benchmark::State& state) {
    Log::SetEcho(false);
    TempDir dir;
    if (!Runner::StartHeadless(Options(dir.path), ::GameHooks())) {
        state.SkipWithError("start failed");
        return;
    }
    RunUntilLoaded();
    if (!LoadedToTheEnd()) state.SkipWithError("loading did not end");
    else
        for (auto _ : state) {
            Input::BeginFrame();
            Runner::Frame(0.02f);
        }
    Runner::Shutdown();
}
BENCHMARK(BM_HeadlessIdleFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_StartupToEndOfLoading(benchmark::State& state) {
    Log::SetEcho(false);
    // One folder for all iterations, so only the first is sure to start with an empty one.
    TempDir dir;
    for (auto _ : state) {
        if (!Runner::StartHeadless(Options(dir.path), ::GameHooks())) {
            state.SkipWithError("start failed");
            return;
        }
        RunUntilLoaded();
        // The check and the Shutdown are kept out of the start-up time; the clock must run again
        // before the next start.
        state.PauseTiming();
        if (!LoadedToTheEnd()) state.SkipWithError("loading did not end");
        Runner::Shutdown();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToEndOfLoading)->Unit(benchmark::kMillisecond)->Iterations(9);

// ---------------------------------------------------------------- offscreen

void Add(const char* json) { SceneLoader::InstantiateJson(Json::parse(json), nullptr, "bench"); }

// Builds a fixed scene that needs no game: three lights, one of them asking for shadows, and
// eleven meshes (floor, three walls, four boxes, three drums). The caller registers the render
// types first, as the JSON names components such as MeshRenderer by type.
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
    // Each position is spliced into the JSON text. The joined string is a temporary that lives
    // until Add returns, so its c_str() holds for the parse.
    for (const char* p : {"[-2, 0.5, 1]", "[-0.5, 0.4, 3]", "[1.8, 0.6, 2]", "[3.5, 0.5, 0]"})
        Add((std::string(R"({"name": "Box", "pos": )") + p +
             R"(, "rot": [0, 20, 0], "components": [{"type": "MeshRenderer", "mesh": {"primitive": "box", "size": [1, 1, 1]},
               "material": {"color": [0.8, 0.35, 0.2], "specular": 0.4}}]})")
                .c_str());
    for (const char* p : {"[0.5, 0.6, 0]", "[-3.5, 0.6, 3]", "[2.8, 0.6, 4]"})
        Add((std::string(R"({"name": "Drum", "pos": )") + p +
             R"(, "components": [{"type": "MeshRenderer", "mesh": {"primitive": "cylinder", "radius": 0.4, "height": 1.2, "segments": 32},
               "material": {"color": [0.2, 0.5, 0.85], "smoothness": 0.8, "specular": 0.6}}]})")
                .c_str());
}

// The room at quality 1; range(0) 1: the flat shader.
void BM_RoomFrameQuality1(benchmark::State& state) {
    Log::SetEcho(false);
    if (!Graphics::Open(GraphicsMode::Offscreen, 1280, 720, "bench") || !Graphics::HasContext()) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    SceneLoader::Install();
    RegisterRenderTypes();
    QualitySettings::SetLevel(1);
    Renderer::SetFlatShading(state.range(0) == 1);
    BuildRoom();
    Renderer::RenderFrame(); // uploads
    for (auto _ : state) {
        Renderer::RenderFrame();
        Graphics::Present();
        Graphics::Finish();
    }
    // A switch of the whole renderer, not of this scene: left on, it would flatten the benchmarks
    // that follow.
    Renderer::SetFlatShading(false);
    SceneManager::Reset();
    Graphics::Close();
}
// Measured in wall-clock time, since this thread's processor time would miss work done elsewhere,
// such as on the graphics card.
BENCHMARK(BM_RoomFrameQuality1)->ArgName("flat")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// The loaded workshop with its interface, offscreen at quality 1; range(0) 1: the flat shader.
void BM_GameFrameQuality1(benchmark::State& state) {
    Log::SetEcho(false);
    TempDir dir;
    RunOptions o = Options(dir.path);
    if (!Runner::StartOffscreen(o, ::GameHooks()) || !Graphics::HasContext()) {
        state.SkipWithError("no offscreen OpenGL context");
        Runner::Shutdown();
        return;
    }
    RunUntilLoaded();
    // Set after loading, so that both arguments load in the same way and differ only in the
    // measured frames.
    QualitySettings::SetLevel(1);
    Renderer::SetFlatShading(state.range(0) == 1);
    if (!LoadedToTheEnd()) state.SkipWithError("loading did not end");
    else
        for (auto _ : state) {
            Input::BeginFrame();
            Runner::Frame(0.02f);
            Graphics::Finish();
        }
    // Figures of the last frame drawn, not an average; read before Shutdown ends the run.
    state.counters["draws"] = Renderer::LastFrameStats().drawCalls;
    state.counters["ui_draws"] = Renderer::LastFrameStats().uiDrawCalls;
    Renderer::SetFlatShading(false);
    Runner::Shutdown();
}
BENCHMARK(BM_GameFrameQuality1)->ArgName("flat")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

void CountDraws(benchmark::State& state) {
    const auto& st = Renderer::LastFrameStats();
    state.counters["draws"] = st.drawCalls;
    state.counters["shadow_draws"] = st.shadowDraws;
    state.counters["ui_draws"] = st.uiDrawCalls;
}

// The value is both the benchmark's first argument and the index into kScreenNames, and kScreens,
// coming last, is the count (7). A new screen goes before kScreens with its name at the same
// place; 4, for example, is FanBelt and "fan-belt game".
enum Screen { Workshop_, Lift, Tyre, Wrench, FanBelt, Computer, AirCon, kScreens };
const char* const kScreenNames[] = {"workshop", "bike on the lift", "tyre game", "wrench game", "fan-belt game", "computer game",
                                    "air-conditioning game"};

// Returns the first unit in list order that fits, skipping empty references. The test is a plain
// function pointer, so the lambdas passed in cannot capture anything.
Unit* FirstUnit(SingleCar* car, bool (*fits)(Unit*)) {
    for (auto& ref : car->mUnits)
        if (Unit* u = ref.get(); u && fits(u)) return u;
    return nullptr;
}

// Opens the screen in the loaded workshop; false when it does not open.
bool OpenScreen(Screen screen) {
    auto frames = [](int n) {
        for (int i = 0; i < n; ++i) {
            Input::BeginFrame();
            Runner::Frame(0.02f);
        }
    };
    if (screen == Workshop_) return true;
    if (screen == Computer || screen == AirCon) {
        SceneObject* panel = SceneManager::Find("PanelMiniGames");
        auto* launcher = panel ? panel->GetComponent<PanelMiniGames>() : nullptr;
        if (!launcher) return false;
        // With the station missing nothing is started, and the return below then gives false by
        // its null test.
        if (screen == Computer && Player::mComputer) launcher->StartComputerGame(&Player::mComputer->transform());
        if (screen == AirCon && Player::mAirConditioning) launcher->StartAirConditioning(&Player::mAirConditioning->transform());
        frames(30);
        return screen == Computer ? Player::mComputer && Player::mComputer->IsOpen()
                                  : Player::mAirConditioning && Player::mAirConditioning->IsOpen();
    }
    // The fan-belt game gets the Car_4, in whose units C4_S_Rolki is looked up; the other screens
    // use a C_1. mCar is read only after the order has been started.
    PanelTest::StartOrder(screen == FanBelt ? CarState::Car_4 : CarState::C_1, OrderState::Client);
    SingleCar* car = Player::mCar.get();
    if (!car || !::Workshop::instance) return false;
    ::Workshop::instance->OrderStart();
    frames(60);
    // Lift takes the default branch: the bike in service is already the whole screen.
    switch (screen) {
    case Tyre: {
        Unit* wheel = FirstUnit(car, [](Unit* u) { return u->gameObject()->name.find("Kolo") != std::string::npos; });
        if (!wheel || !Player::mVulcanization) return false;
        Player::mVulcanization->Show(wheel);
        frames(30);
        return Player::mVulcanization->IsOpen();
    }
    case Wrench: {
        // The part must still be attached and its data must ask for a wrench; mData is tested
        // before it is read, as it may be null.
        Unit* part = FirstUnit(car, [](Unit* u) { return u->mAttached && u->mData && u->mData->mWrench != WrenchState::None; });
        if (!part || !Player::mToolScrew) return false;
        part->mDetachByWrench = true;
        Player::mToolScrew->Show(part);
        frames(30);
        return Player::mToolScrew->gameObject()->activeInHierarchy();
    }
    case FanBelt: {
        if (!Player::mFanBelt) return false;
        Player::mFanBelt->Show(CarBuilder::GetUnit(car->mUnits, "C4_S_Rolki"));
        frames(30);
        return Player::mFanBelt->IsOpen();
    }
    default: return true;
    }
}

// The game's screens offscreen at 1280x720, quality 1; range(1) 0: every renderer drawn by itself.
void BM_ScreenFrame(benchmark::State& state) {
    Log::SetEcho(false);
    const auto screen = static_cast<Screen>(state.range(0));
    // Set before the start and put back to true on both ways out, as it is a switch of the whole
    // renderer and would carry over to later benchmarks.
    Renderer::SetBatching(state.range(1) == 1);
    TempDir dir;
    RunOptions o = Options(dir.path);
    if (!Runner::StartOffscreen(o, ::GameHooks()) || !Graphics::HasContext()) {
        state.SkipWithError("no offscreen OpenGL context");
        Runner::Shutdown();
        Renderer::SetBatching(true);
        return;
    }
    RunUntilLoaded();
    QualitySettings::SetLevel(1);
    state.SetLabel(kScreenNames[screen]);
    // The order matters: OpenScreen works on the loaded workshop, so it is not tried when loading
    // failed.
    if (!LoadedToTheEnd() || !OpenScreen(screen)) state.SkipWithError("the screen did not open");
    else
        for (auto _ : state) {
            Input::BeginFrame();
            Runner::Frame(0.02f);
            Graphics::Finish();
        }
    CountDraws(state);
    Runner::Shutdown();
    Renderer::SetBatching(true);
}
BENCHMARK(BM_ScreenFrame)
    ->ArgNames({"screen", "batching"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, kScreens - 1, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

// ---------------------------------------------------------------- whole runs

// Runs a program and returns its peak resident memory in kB, -1 when it fails.
long PeakOf(char* const* argv) {
    // The child becomes the program and the parent waits for exactly that child, so the usage
    // figures are its own. argv must end in a null pointer.
    const pid_t pid = fork();
    if (pid == 0) {
        // The program's own output is thrown away: main prints the peak to the same stdout, and
        // the reader parses the first number it finds there.
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
        execv(argv[0], argv);
        // Reached only when execv fails. _exit leaves the buffers copied from the parent
        // unflushed, and the non-zero code turns into -1 below.
        _exit(127);
    }
    int status = 0;
    rusage use{};
    // A signal, a non-zero exit code and a failed fork or wait all give -1; WEXITSTATUS is read
    // only after WIFEXITED has held, as it means nothing otherwise.
    if (pid < 0 || wait4(pid, &status, 0, &use) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return use.ru_maxrss;
}

// Peak resident memory of the game run as its own process for 300 frames; range(0) 1: offscreen.
// A fork of this process would count its own pages, so a fresh copy of this program
// ("--peak-of") starts the game and reports.
void BM_PeakMemory300Frames(benchmark::State& state) {
    const bool offscreen = state.range(0) == 1;
    long peakKb = 0;
    for (auto _ : state) {
        TempDir dir;
        // This program starts itself again: main sees --peak-of as argument 1 and runs the rest,
        // from the game binary on, through PeakOf. The data folder is new for each iteration.
        const std::vector<std::string> args = {"/proc/self/exe", "--peak-of", TORVANE_BINARY,
                                               offscreen ? "--offscreen" : "--headless", "--frames", "300", "--seed", "1",
                                               "--dt", "0.02", "--data-dir", dir.path};
        std::vector<char*> argv;
        // The pointers refer to the strings in args, which must stay unchanged until execv; execv
        // wants char* but does not write through them.
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            // The child's stdout becomes the pipe; both original ends are then closed, so stdout
            // is its one write end.
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            execv(argv[0], argv.data());
            _exit(127);
        }
        // Without this the parent would itself keep the pipe open for writing and the read loop
        // would never see its end.
        close(fds[1]);
        std::string out;
        char buf[64];
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
        close(fds[0]);
        int status = 0;
        // Guarded because waitpid with -1 would wait for any child.
        if (pid > 0) waitpid(pid, &status, 0);
        // Both failures come out as 0 or less: "-1" gives -1, and no output at all gives 0.
        const long kb = std::atol(out.c_str());
        if (pid < 0 || kb <= 0) {
            state.SkipWithError("the run failed");
            return;
        }
        peakKb = std::max(peakKb, kb);
    }
    // From kB to MB: 204800 kB are shown as 200.
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(BM_PeakMemory300Frames)->ArgName("offscreen")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

// Handles --peak-of before the benchmark library sees the arguments, which would otherwise report
// the game's options as unrecognized. The test argc > 2 makes sure that there is a program to run,
// so PeakOf gets the game binary as its argv[0] and the options after it.
int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "--peak-of") {
        std::printf("%ld\n", PeakOf(argv + 2));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
