#pragma once
// What the game benchmarks share: a data folder of the run's own and the loaded workshop.
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/runner/Runner.h"
#include "game/Game.h"
#include "game/frame/Level.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace bench {

// A data folder of this run's own, removed when the run ends.
struct DataDir {
    std::string path;
    explicit DataDir(const std::string& tag) {
        std::string t = (std::filesystem::temp_directory_path() / ("torvane-bench-" + tag + "-XXXXXX")).string();
        if (mkdtemp(t.data())) path = t;
    }
    ~DataDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;
};

inline void Frames(int n) {
    for (int i = 0; i < n; ++i) {
        tv::Input::BeginFrame();
        tv::Runner::Frame(0.02f);
    }
}

// The loading screen is gone and the workshop scene runs.
inline bool LoadedToTheEnd() {
    if (!Level::inst || !Level::mLoaded) return false;
    auto* screen = Level::inst->LoadScreen.get();
    return screen && !screen->activeSelf();
}

// A headless run of the game in `dir`, seeded and at a fixed step.
inline bool StartHeadless(const DataDir& dir) {
    tv::Log::SetEcho(false);
    tv::RunOptions o;
    o.mode = tv::RunMode::Headless;
    o.dataDir = dir.path;
    o.seed = 1;
    o.dt = 0.02f;
    return !dir.path.empty() && tv::Runner::StartHeadless(o, GameHooks());
}

// The same, run up to the loaded workshop.
inline bool StartWorkshop(const DataDir& dir) {
    if (!StartHeadless(dir)) return false;
    for (int i = 0; i < 2000 && !LoadedToTheEnd(); ++i) Frames(1);
    return LoadedToTheEnd();
}

} // namespace bench
