/*
 * Checks the load percentage and the frame clock through plain static calls, then runs the game
 * headless from the scene Main to see how loading, saving and statistics behave over frames. The
 * fixture starts the runner with a fixed seed and its own data directory, and the tests step it
 * until Level::mLoaded is set or a frame count runs out. Level, Player and Achievement keep their
 * state in statics, so some tests put values back before they end.
 */
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/runner/Runner.h"
#include "game/Game.h"
#include "game/career/Achievement.h"
#include "game/core/Player.h"
#include "game/frame/Level.h"
#include "game/frame/Loading.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

namespace {

TEST(LoadingScene, PercentShownNeverReaches100) {
    // The expected figures fit progress / 0.9 * 100, rounded and held within 0 to 99: 0.5 gives
    // 55.6 and shows 56, while 0.9 gives 100 and is cut to 99.
    struct Case {
        float progress;
        int shown;
    } cases[] = {{0.0f, 0}, {-1.0f, 0}, {0.009f, 1}, {0.45f, 50}, {0.5f, 56}, {0.89f, 99}, {0.9f, 99}, {1.0f, 99}};
    for (auto c : cases) EXPECT_EQ(Loading::Percent(c.progress), c.shown) << c.progress;
}

TEST(LevelClock, LongFramePassesOneSecondAFrame) {
    // The progress carries over between calls, so it must start at 0. Of the 3.5 s, the first
    // three calls take one second each and leave 2.5, 1.5 and 0.5; the fourth finds less than a
    // second.
    Level::mTimeProgress = 0.0f;
    EXPECT_TRUE(Level::UpdateTime(3.5f));
    EXPECT_TRUE(Level::UpdateTime(0.0f));
    EXPECT_TRUE(Level::UpdateTime(0.0f));
    EXPECT_FALSE(Level::UpdateTime(0.0f));
    EXPECT_FLOAT_EQ(Level::mTimeProgress, 0.5f);
}

// Starts "Main" directly and steps frames of 0.02 s.
class MainScene : public ::testing::Test {
protected:
    void SetUp() override {
        tv::Log::SetEcho(false);
        tv::RunOptions o;
        o.dataDir = dir.str();
        o.seed = 3;
        o.dt = 0.02f;
        auto hooks = GameHooks();
        hooks.firstScene = "Main";
        ASSERT_TRUE(tv::Runner::StartHeadless(o, hooks));
    }
    void TearDown() override {
        tv::Runner::Shutdown();
        tv::Prefs::Close();
    }
    static void Frame() { tv::Runner::Step(0.02f); }
    tvtest::TempDir dir{"level"};
};

TEST_F(MainScene, LoadScreenHidesTheFrameAfterTheJobsAreRead) {
    ASSERT_NE(Level::inst, nullptr);
    tv::SceneObject* screen = Level::inst->LoadScreen.get();
    ASSERT_NE(screen, nullptr);
    // Frame 1 starts the sequences; frames 2..6 read the player, statistics, career, task
    // counters and tasks; one second later the jobs; the frame after, the screen goes.
    int frame = 0;
    while (!Level::mLoaded && frame < 200) {
        Frame();
        ++frame;
        EXPECT_TRUE(screen->activeSelf()) << frame;
    }
    ASSERT_TRUE(Level::mLoaded);
    // One second is 50 frames of 0.02 s; the upper bound leaves one frame for rounding in the
    // summed float steps.
    EXPECT_GE(frame, 6 + 50);
    EXPECT_LE(frame, 6 + 51);
    EXPECT_TRUE(screen->activeSelf());
    Frame();
    EXPECT_FALSE(screen->activeSelf());
}

TEST_F(MainScene, NoSaveBeforeTheTutorialOrBeforeLoadingEnds) {
    // Loading takes at most 57 frames, so by now it is over and the tutorial flag is what holds
    // back the save.
    for (int i = 0; i < 80; ++i) Frame();
    ASSERT_FALSE(Player::mTutorial);
    tv::SceneManager::BroadcastPause(true);
    EXPECT_FALSE(std::filesystem::exists(dir / "Main.dat"));
    Player::mTutorial = true;
    tv::SceneManager::BroadcastPause(true);
    EXPECT_TRUE(std::filesystem::exists(dir / "Main.dat"));
    EXPECT_TRUE(std::filesystem::exists(dir / "Version.dat"));
    EXPECT_TRUE(std::filesystem::exists(dir / "Orders.dat"));
    Player::mTutorial = false;
}

TEST_F(MainScene, ProgressFeedsTheStatistics) {
    for (int i = 0; i < 200 && !Level::mLoaded; ++i) Frame();
    ASSERT_TRUE(Level::mLoaded);
    ASSERT_NE(Achievement::mServices, nullptr);
    ASSERT_NE(Achievement::mCoins, nullptr);
    const int services = Achievement::mServices->mCount;
    const int coins = Achievement::mCoins->mCount;
    Player::SetOrder(nullptr);
    Player::SetCoins(3);
    EXPECT_EQ(Achievement::mServices->mCount, services + 1);
    EXPECT_EQ(Achievement::mCoins->mCount, coins + 3);
}

// The developer's level key at the top of the range: one level more, no overflow.
TEST_F(MainScene, TheDeveloperLevelKeyRaisesOneLevelEvenAtTheTop) {
    ASSERT_NE(Level::inst, nullptr);
    struct Case {
        int step, levelUp, gained;
    };
    // The points gained are step - levelUp + 1, cut at INT_MAX: 50 - 10 + 1 = 41, while INT_MAX -
    // 0 + 1 would overflow.
    const Case cases[] = {{INT_MAX, 0, INT_MAX}, {INT_MAX, INT_MAX - 1, 2}, {50, 10, 41}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelUp);
        Player::mLevel = 7;
        Player::mPoints = 0;
        Player::mPointsLevelUpStep = c.step;
        Player::mPointsLevelUp = c.levelUp;
        Level::inst->cheat();
        EXPECT_EQ(Player::mLevel, 8);
        EXPECT_EQ(Player::mPoints, c.gained);
    }
    Player::ResetToDefaults();
}

} // namespace
