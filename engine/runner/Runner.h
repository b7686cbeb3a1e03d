#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tv {

enum class RunMode { Window, Offscreen, Headless };

struct RunOptions {
    RunMode mode = RunMode::Window;
    std::string dataDir;        // save files and preferences; default: the user's data folder
    std::optional<uint64_t> seed;
    std::optional<float> dt;    // fixed frame time
    long frames = -1;           // stop after N frames; -1: run until quit
    std::string language;       // overrides the system language
    std::string platform = "desktop";
    bool editor = false;
    std::string logFile;
    std::string scriptFile;
    std::string screenshot;     // written after the last frame
    int width = 1280;
    int height = 720;
};

// What the game plugs into the frame loop.
struct GameHooks {
    std::string firstScene;
    std::function<void()> registerTypes; // component types of the game
    std::function<void()> beforeFirstScene;
};

class Runner {
public:
    // Runs the frame loop to its end; returns the process exit code.
    static int Run(const RunOptions& options, const GameHooks& hooks);
    // One frame of the loop (benchmarks and tests drive frames themselves).
    static void Frame(float dt);
    // A whole frame as the loop runs it: the frame's input begins, `input` adds this frame's
    // events (tests), then Frame.
    static void Step(float dt, const std::function<void()>& input = {});
    // Starts the engine without a loop (tests and benchmarks): headless, no script.
    static bool StartHeadless(const RunOptions& options, const GameHooks& hooks);
    // The same, drawing offscreen (benchmarks of whole frames).
    static bool StartOffscreen(const RunOptions& options, const GameHooks& hooks);
    static void Shutdown();
    static const RunOptions& Options();
    static void RequestExit(int code);
    static bool ExitRequested();
};

} // namespace tv
