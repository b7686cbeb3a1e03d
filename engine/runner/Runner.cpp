/*
 * Starts the engine, runs its frames and shuts it down, with or without a window and optionally
 * steered by a script. Prepare sets up the log, the data folder and the application's facts, then
 * Start opens the subsystems and loads the first scene. From there a frame is BeginInput, then
 * added input, then Frame: Run repeats this in its own loop, while tests start through
 * StartHeadless or StartOffscreen and call Step or Frame themselves. Options, exit state and
 * left-over fixed-step time live in globals shared by these calls, so a process holds one engine
 * at a time.
 */
#include "engine/runner/Runner.h"

#include "engine/anim/Anim.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Services.h"
#include "engine/render/Render.h"
#include "engine/runner/SceneDump.h"
#include "engine/runner/Script.h"
#include "engine/ui/Ui.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace tv {
namespace {
RunOptions gOptions;
bool gExit = false;
int gExitCode = 0;
// Game time not yet spent on fixed steps; Frame carries the remainder into the next frame.
float gFixedAccumulator = 0.0f;
// True from the end of a successful Start until Shutdown; PollEvents and Shutdown do nothing while
// it is false.
bool gStarted = false;
// Caps the fixed steps of one frame, so that a slow frame cannot cause ever more physics work in
// the frames after it.
constexpr int kMaxFixedSteps = 16;

// Tries XDG_DATA_HOME, then HOME, then a folder under the current directory. A variable that is
// set but empty counts as unset, otherwise the path would start at the root.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/torvane";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/torvane";
    return "./torvane-data";
}

PlatformKind ParsePlatform(const std::string& p) {
    if (p == "android") return PlatformKind::Android;
    if (p == "iphone") return PlatformKind::IPhone;
    return PlatformKind::Desktop;
}

// Saves go there later: find out now whether they can.
bool CanWriteIn(const std::string& dir) {
    // The process id keeps two runs that share a data folder from deleting each other's probe.
    const std::string probe = dir + "/.torvane-write-probe-" + std::to_string(::getpid());
    bool ok;
    {
        // The inner scope closes the file before it is removed. The flush pushes the bytes out of
        // the stream's buffer, so that a full disk already shows in the stream's state when it is
        // read.
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        out << "probe";
        out.flush();
        ok = static_cast<bool>(out);
    }
    std::error_code ec;
    std::filesystem::remove(probe, ec);
    // Both parts count: removing a file that was never created sets no error, so ec alone would
    // not reveal a failed open.
    return ok && !ec;
}

// The log, the data folder and the application's facts: everything a script check may need.
bool Prepare(const RunOptions& options) {
    // Resets what an earlier run in this process left behind, so that tests can start the engine
    // again. The log file comes first, so that the errors below reach it.
    gOptions = options;
    gExit = false;
    gExitCode = 0;
    gFixedAccumulator = 0.0f;
    if (!options.logFile.empty() && !Log::SetFile(options.logFile)) {
        Log::Error("Cannot open the log file " + options.logFile + " (does its folder exist?)");
        return false;
    }

    std::string data = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    std::error_code ec;
    // The error_code overload reports a problem as false instead of throwing.
    if (!Files::MakeDirs(data) || !std::filesystem::is_directory(data, ec)) {
        Log::Error("Cannot create the data folder " + data);
        return false;
    }
    if (!CanWriteIn(data)) {
        Log::Error("Cannot save in the data folder " + data + ": nothing can be written there");
        return false;
    }
    // Makes the path independent of later changes of the working directory: ./torvane-data started
    // from /tmp becomes /tmp/torvane-data. The slash at the end is needed because file names are
    // appended directly, as with prefs.json below.
    data = std::filesystem::absolute(data).lexically_normal().string();
    if (data.back() != '/') data += '/';
    Application::persistentDataPath = data;
    Application::platform = ParsePlatform(options.platform);
    Application::isEditor = options.editor;
    // Must be set before a script is loaded: the script check refuses screenshot lines when
    // isHeadless is true.
    Application::isHeadless = options.mode == RunMode::Headless;
    Application::isOffscreen = options.mode == RunMode::Offscreen;
    Application::systemLanguage = options.language.empty() ? Application::DetectSystemLanguage() : options.language;
    Application::quitRequested = false;
    if (const char* assets = std::getenv("TORVANE_ASSETS"); assets && *assets)
        Application::assetsPath = std::string(assets) + "/";
    Prefs::Open(data + "prefs.json");
    // A given seed makes the random sequence repeatable from run to run; without one the clock's
    // tick count is used.
    Random::Seed(options.seed.value_or(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())));
    Time::Reset();
    return true;
}

// Graphics opens first because input and UI take their screen size from it. Component types, the
// game's own included, are registered before the first scene loads, since the scene is built from
// them. An empty firstScene is allowed and starts without a scene. False means that a step failed
// and gStarted was not set.
bool Start(const RunOptions& options, const GameHooks& hooks) {
    const GraphicsMode gm = options.mode == RunMode::Window      ? GraphicsMode::Window
                            : options.mode == RunMode::Offscreen ? GraphicsMode::Offscreen
                                                                 : GraphicsMode::Null;
    if (!Graphics::Open(gm, options.width, options.height, "Torvane")) {
        if (options.mode == RunMode::Window)
            Log::Error("Cannot open a window. On a machine without a display run with --offscreen "
                       "(pictures) or --headless (no graphics), or under xvfb-run.");
        else if (options.mode == RunMode::Offscreen)
            Log::Error("Cannot create an offscreen OpenGL context (SDL_VIDEODRIVER=offscreen with Mesa).");
        return false;
    }
    Input::SetScreenSize(Graphics::Width(), Graphics::Height());
    // SDL_OpenURL returns 0 on success, hence the comparison. The other modes leave urlOpener as
    // it was.
    if (options.mode == RunMode::Window)
        Application::urlOpener = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
    Input::touchSupported = Application::IsMobile();
    if (Application::IsMobile() && options.mode != RunMode::Headless) Input::OpenSensors();
    UiSystem::SetScreenSize(Graphics::Width(), Graphics::Height());
    AudioEngine::Open(options.mode == RunMode::Headless);
    Services::UseStandIns();

    SceneLoader::Install();
    RegisterRenderTypes();
    RegisterPhysicsTypes();
    // MeshCollider asks for meshes through these three callbacks. This one gives null for a null
    // object or one without a MeshRenderer.
    MeshCollider::meshSource.ofObject = [](SceneObject* o) -> std::shared_ptr<Mesh> {
        auto* r = o ? o->GetComponent<MeshRenderer>() : nullptr;
        return r ? r->sharedMesh() : nullptr;
    };
    // Hands out pointers into the mesh, not copies, so the result must not outlive the mesh.
    MeshCollider::meshSource.triangles = [](const Mesh& m) { return MeshTriangles{&m.vertices, &m.indices, m.revision}; };
    MeshCollider::meshSource.load = [](const std::string& path) { return Resources::Load<Mesh>(path); };
    RegisterAudioTypes();
    RegisterAnimTypes();
    RegisterUiTypes();
    if (hooks.registerTypes) hooks.registerTypes();
    Renderer::AddOverlay([](int w, int h) { UiSystem::Draw(w, h); });
    // Runs after type registration and before a scene exists, so the hook can prepare state that
    // the first scene reads but cannot look up its objects.
    if (hooks.beforeFirstScene) hooks.beforeFirstScene();
    if (!hooks.firstScene.empty() && !SceneManager::LoadSceneNow(hooks.firstScene)) {
        Log::Error("Cannot load the first scene: " + hooks.firstScene);
        return false;
    }
    gStarted = true;
    return true;
}

// Drains the whole SDL queue. Events not handled here go to Input.
void PollEvents() {
    if (!gStarted || gOptions.mode == RunMode::Headless) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: Application::Quit(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // The sizes passed on are read back from Graphics, so that input and UI agree with
                // what is drawn.
                Graphics::Resize(e.window.data1, e.window.data2);
                Input::SetScreenSize(Graphics::Width(), Graphics::Height());
                UiSystem::SetScreenSize(Graphics::Width(), Graphics::Height());
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys let go while another window has the focus send no event here, so they would
                // stay pressed without this.
                Input::ReleaseAll();
            } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                SceneManager::BroadcastPause(true);
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                SceneManager::BroadcastPause(false);
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND: SceneManager::BroadcastPause(true); break;
        case SDL_APP_DIDENTERFOREGROUND: SceneManager::BroadcastPause(false); break;
        default: Input::HandleSdlEvent(&e); break;
        }
    }
}

// The input of a new frame: last frame's transitions end, then the window's events.
void BeginInput() {
    Input::BeginFrame();
    PollEvents();
}

} // namespace

const RunOptions& Runner::Options() { return gOptions; }
// Sets a flag and lets the current frame finish. The highest code wins: after RequestExit(1), a
// later RequestExit(0) still ends the run with 1.
void Runner::RequestExit(int code) {
    gExit = true;
    if (code > gExitCode) gExitCode = code;
}
bool Runner::ExitRequested() { return gExit; }

// The order is fixed: time first, because what follows reads its deltas, then fixed steps, starts,
// updates, routines, timers, animation and sound, and drawing last, so that the picture shows this
// frame's state.
void Runner::Frame(float dt) {
    Time::Advance(dt);
    UiSystem::Update();

    // Spends the frame's time in equal steps. With a fixed step of 0.02 and a frame of 0.05, two
    // steps run and 0.01 stays for the next frame; a frame shorter than a step may run none.
    gFixedAccumulator += Time::deltaTime;
    int steps = 0;
    while (gFixedAccumulator >= Time::fixedDeltaTime && steps < kMaxFixedSteps) {
        gFixedAccumulator -= Time::fixedDeltaTime;
        ++steps;
        // Simulate comes last in the step, so that it works on what FixedUpdate and the routines
        // have just set.
        SceneManager::FixedUpdate();
        RoutineScheduler::RunFixedStep();
        Physics::Simulate(Time::fixedDeltaTime);
    }
    // At the cap the rest of the time is dropped: a frame of 0.333 with steps of 0.02 runs 16
    // steps, and the remaining 0.013 is lost instead of carried over.
    if (steps == kMaxFixedSteps) gFixedAccumulator = 0.0f;

    SceneManager::RunStarts();
    SceneManager::Update();
    SceneManager::LateUpdate();
    RoutineScheduler::RunFrame();
    SceneManager::RunTimers();
    AnimSystem::Update(Time::deltaTime, Time::unscaledDeltaTime);
    AudioEngine::Update(Time::unscaledDeltaTime);

    if (gOptions.mode != RunMode::Headless) {
        Renderer::RenderFrame();
        // Read between drawing and Present, because the back buffer's content is undefined after a
        // swap. Taking the request clears it, so a failed picture is not tried again but ends the
        // run with an error code.
        const std::string shot = SceneDump::TakeScreenshotRequest();
        if (!shot.empty()) {
            if (Graphics::Screenshot(shot)) Log::Info("Screenshot written: " + shot);
            else {
                Log::Error("Screenshot failed: " + shot);
                RequestExit(1);
            }
        }
        Graphics::Present();
    }
    SceneManager::EndOfFrame();
}

// The callback sits where Run lets a script act. Events injected before BeginInput would have
// their transitions ended before the game saw them.
void Runner::Step(float dt, const std::function<void()>& input) {
    BeginInput();
    if (input) input();
    Frame(dt);
}

bool Runner::StartHeadless(const RunOptions& options, const GameHooks& hooks) {
    // The mode is changed in a copy before Prepare, so that gOptions, the application's flags and
    // Start agree on it.
    RunOptions o = options;
    o.mode = RunMode::Headless;
    return Prepare(o) && Start(o, hooks);
}

bool Runner::StartOffscreen(const RunOptions& options, const GameHooks& hooks) {
    RunOptions o = options;
    o.mode = RunMode::Offscreen;
    return Prepare(o) && Start(o, hooks);
}

// The scene goes first, while physics, sound and graphics are still open for the components being
// torn down. A second call returns at once.
void Runner::Shutdown() {
    if (!gStarted) return;
    gStarted = false;
    SceneManager::Reset();
    Physics::Reset();
    AudioEngine::Close();
    Graphics::Close();
    Resources::ClearCache();
}

// Returns 1 when preparation or start fails and 2 when the script is refused, which happens before
// graphics open. After the loop the code comes from the script or from RequestExit.
int Runner::Run(const RunOptions& options, const GameHooks& hooks) {
    if (!Prepare(options)) return 1;
    // The whole script is checked before the game starts.
    Script script;
    const bool hasScript = !options.scriptFile.empty();
    if (hasScript && !script.Load(options.scriptFile)) return 2;
    if (!Start(options, hooks)) {
        Shutdown();
        return 1;
    }
    auto last = std::chrono::steady_clock::now();
    long frame = 0;
    bool scriptDone = !hasScript;
    while (!gExit && !Application::quitRequested) {
        if (options.frames >= 0 && frame >= options.frames) break;
        auto now = std::chrono::steady_clock::now();
        float real = std::chrono::duration<float>(now - last).count();
        last = now;
        // Real time is capped at a third of a second, so that a long stall, such as a dragged
        // window or a breakpoint, does not make the game leap. A dt from the options is used as
        // given.
        const float dt = options.dt ? *options.dt : std::min(real, 1.0f / 3.0f);

        BeginInput();
        if (!scriptDone) {
            if (!script.BeforeFrame()) {
                scriptDone = true;
                if (script.Failed()) break;
                // A script without --frames ends the run when it ends.
                if (options.frames < 0) break;
            }
        }
        // Window events or the script may just have asked to quit; the game then does not advance
        // another frame.
        if (gExit || Application::quitRequested) break;
        // Requested before the last frame, so that this very frame takes it: with frames = 3 that
        // is when frame is 2.
        if (frame + 1 == options.frames && !options.screenshot.empty()) SceneDump::RequestScreenshot(options.screenshot);
        Frame(dt);
        // Must follow Frame, because it subtracts the time that Frame has just set.
        if (!scriptDone) script.AfterFrame();
        ++frame;
        // Gives the processor a moment when running in real time. Runs with a fixed dt or without
        // a window skip it and go as fast as they can.
        if (options.mode == RunMode::Window && !options.dt) SDL_Delay(1);
    }
    if (!options.screenshot.empty() && (options.frames < 0 || frame < options.frames) && options.mode != RunMode::Headless &&
        gExitCode == 0)
        // The run ended early (script or quit): picture the last state.
        SceneDump::RequestScreenshot(options.screenshot);
    // A script's last screenshot is taken by one more frame.
    if (SceneDump::HasScreenshotRequest() && options.mode != RunMode::Headless) Frame(0.0f);
    // Sent while the scene still exists, so that components can save or clean up before Shutdown
    // removes them.
    SceneManager::BroadcastQuit();
    // A failed script gives 1 even if the game asked for a higher code.
    const int code = script.Failed() ? 1 : gExitCode;
    Shutdown();
    return code;
}

} // namespace tv
