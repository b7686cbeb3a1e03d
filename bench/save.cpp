// One full save of every state file owned by the player, the statistics and the career.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/career/Achievement.h"
#include "game/career/AchievementData.h"
#include "game/career/Career.h"
#include "game/career/LicenceData.h"
#include "game/career/Task.h"
#include "game/career/TaskData.h"
#include "game/core/Data.h"
#include "game/core/Player.h"

namespace {

void SetUpState(const std::string& dir) {
    tv::Log::SetEcho(false);
    // The data path is set before anything is initialised, so the player and career code start out
    // pointed at the temporary folder.
    tv::Application::persistentDataPath = dir;
    Player::Init();
    LicenceData::Init();
    AchievementData::Init();
    Career::Init();
    TaskData::Init();
    Achievement::Load();
    Player::mTutorial = true;
    Player::mCash = 1234567;
    Player::mMusic = 0.3333333f;
    // Each achievement gets a five-digit count, so the saves carry real numbers instead of a fresh
    // player's values.
    for (auto& a : Achievement::mList) a->mCount = 98765;
}

void BM_SaveAllStateFiles(benchmark::State& state) {
    // This must be a writable array: mkdtemp fills in the X characters in place and returns a
    // pointer to the same buffer, so dir is valid only while tmpl is.
    char tmpl[] = "/tmp/torvane_bench_XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (!dir) {
        state.SkipWithError("no temp folder");
        return;
    }
    SetUpState(std::string(dir) + "/");
    for (auto _ : state) {
        // As the game saves: one set, renamed together.
        Data::BeginSet();
        Player::Save();
        Achievement::Save();
        Career::Save();
        TaskData::Save();
        Task::Save();
        // Committing is inside the timed loop, so its cost is part of each measured save.
        Data::CommitSet();
    }
    std::error_code ec;
    // Cleanup happens after the loop and is not timed; a failure goes into ec instead of being
    // thrown.
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_SaveAllStateFiles)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
