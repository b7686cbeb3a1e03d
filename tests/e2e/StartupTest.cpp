/*
 * Starts the real executable without a window on temporary data folders and judges it by its exit
 * code, its log and the save files it leaves. Most of the checks turn on when a pause may save:
 * not on a fresh folder, not during loading, but in full once a saved game is loaded. A script
 * sets the frame of the pause, and the files are decoded after the process has ended. kMain is the
 * crafted save that two of the tests write and expect back.
 */
#include "E2eUtil.h"

#include <gtest/gtest.h>

namespace {

// The text must keep the game's own field order and number format, since it is compared whole with
// what the game writes. The tutorial flags mix 1 and 0, so a reset to a single default would show.
const char* kMain =
    "|Main^Cash:123456:78^Level:4^Points:61:60:200^Info:0:0^Native:1:0^Advertising:0^New:0:1:1"
    "|Tutorial^Main:1^Toolbox:1^Vulcanization:0^Repair:1^Computer:0^AirConditioning:1^FanBelt:0"
    "|Options^Music:0.35^Sound:0.6^Quality:2|X";

TEST(Startup, HeadlessRunEndsCleanlyAndWritesNothingBeforeTheTutorial) {
    auto dir = e2e::TempDir("fresh");
    auto script = e2e::Script(dir, "frames 120\npause\nframes 5\n");
    auto r = e2e::Run(dir, "--headless --dt 0.02 --frames 300 --script " + script);
    EXPECT_EQ(r.code, 0) << r.log;
    EXPECT_FALSE(std::filesystem::exists(dir + "/Main.dat"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/Version.dat"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/Orders.dat"));
}

TEST(Startup, PauseWritesTheCraftedStateBackUnchanged) {
    auto dir = e2e::TempDir("crafted");
    e2e::WriteFile(dir + "/Main.dat", e2e::Encode(kMain));
    // Time counts on from 5000 by the seconds played, so this file must change on the pause while
    // Main.dat must not.
    e2e::WriteFile(dir + "/Version.dat", e2e::Encode("|Main^Version:1.0^Time:5000|X"));
    e2e::WriteQuietTasks(dir);
    // Loading takes six frames, a second, and two frames more; pause well after that.
    auto script = e2e::Script(dir, "frames 100\npause\n");
    auto r = e2e::Run(dir, "--headless --dt 0.02 --script " + script);
    ASSERT_EQ(r.code, 0) << r.log;
    const std::string main = e2e::Decode(e2e::ReadFile(dir + "/Main.dat"));
    EXPECT_EQ(main, kMain);
    const std::string version = e2e::Decode(e2e::ReadFile(dir + "/Version.dat"));
    // About two seconds of play passed: 100 frames of 0.02 s.
    EXPECT_TRUE(version == "|Main^Version:1.0^Time:5001|X" || version == "|Main^Version:1.0^Time:5002|X") << version;
}

TEST(Startup, PauseDuringLoadingWritesNothing) {
    auto dir = e2e::TempDir("early");
    e2e::WriteFile(dir + "/Main.dat", e2e::Encode(kMain));
    // Three frames end inside the six that loading needs first, so the pause comes before the
    // saved state is in place.
    auto script = e2e::Script(dir, "frames 3\npause\n");
    auto r = e2e::Run(dir, "--headless --dt 0.02 --frames 4 --script " + script);
    ASSERT_EQ(r.code, 0) << r.log;
    // The file is the crafted one, not a rewrite with defaults.
    EXPECT_EQ(e2e::Decode(e2e::ReadFile(dir + "/Main.dat")), kMain);
}

// Every scene, template, resource and reference the start-up reaches is found.
TEST(Startup, ScenesLoadWithoutErrorsInEveryLanguage) {
    for (const char* lang : {"en", "pl", "de", "fr", "es", "zh"}) {
        auto dir = e2e::TempDir("clean");
        auto r = e2e::Run(dir, std::string("--headless --dt 0.02 --frames 150 --language ") + lang);
        EXPECT_EQ(r.code, 0) << lang;
        // An exit code of 0 does not show that everything was found, so the log is searched too.
        // The 150 frames make 3 seconds, well past loading.
        EXPECT_EQ(r.log.find("[error]"), std::string::npos) << lang << "\n" << r.log;
    }
}

TEST(Startup, BadOptionsAndFailedExpectationsExitNonZero) {
    auto dir = e2e::TempDir("bad");
    // Options that cannot be read end with 2: "many" is no number and "12" has no height. A failed
    // expectation in a running game ends with 1, so the two cases can be told apart.
    EXPECT_EQ(e2e::Run(dir, "--frames many").code, 2);
    EXPECT_EQ(e2e::Run(dir, "--size 12").code, 2);
    auto script = e2e::Script(dir, "frames 2\nexpect /Nothing/Here active\n");
    auto r = e2e::Run(dir, "--headless --dt 0.02 --script " + script);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.log.find("no object at /Nothing/Here"), std::string::npos) << r.log;
}

} // namespace
