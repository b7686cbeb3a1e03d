// The computer diagnosis game played through the real executable: opened from the developer
// launcher (no part to repair), its three sliders dragged onto the bars' reach and held there until
// every meter locks and the game closes by itself.
#include <gtest/gtest.h>

#include <string>

#include "E2eUtil.h"

using nlohmann::json;

namespace {

std::string Progress(const json& dump) { return e2e::DumpedText(dump, "PanelLeftRepair/Repair/Progress"); }

int Percent(const std::string& text) { return text.empty() ? -1 : std::atoi(text.c_str()); }

}  // namespace

TEST(ComputerE2e, TheLauncherOpensTheGameAndDraggedSlidersPlayItToTheEnd) {
    const std::string dir = e2e::TempDir("computer");
    e2e::WritePlayerSaves(dir, 20000, 10);
    // 1280x720: the sliders start at x 469, meters at y 189, 360, 531; x 679 is the middle of the
    // bars' reach.
    std::string script =
        "frames 90\ntap ButtonTestCar\nframes 30\ntap PanelTest/ButtonMiniGames\nframes 30\n"
        "tap PanelMiniGames/ButtonComputer\nframes 10\ndump " + dir + "/open.json\n";
    for (int y : {189, 360, 531}) script += "drag 469 " + std::to_string(y) + " 679 " + std::to_string(y) + " 20\nframes 2\n";
    script += "frames 2\ndump " + dir + "/parked.json\n";
    const int kSteps = 16;
    for (int i = 0; i < kSteps; ++i) script += "frames 300\ndump " + dir + "/t" + std::to_string(i) + ".json\n";
    const auto r = e2e::Run(dir, "--headless --editor --dt 0.0166667 --seed 5 --script " + e2e::Script(dir, script));
    ASSERT_EQ(r.code, 0) << r.log;

    const json open = e2e::ReadJson(dir + "/open.json");
    const json& game = open["minigame"]["ComputerGame"];
    ASSERT_TRUE(game.is_object());
    EXPECT_TRUE(game["open"].get<bool>());
    EXPECT_EQ(open["minigame"]["open"], "ComputerGame");
    EXPECT_EQ(game["mUnit"], nullptr);
    for (int p = 0; p < 3; ++p) EXPECT_NEAR(game["sliders"][p].get<float>(), -0.043f, 1e-4f);

    const json parked = e2e::ReadJson(dir + "/parked.json")["minigame"]["ComputerGame"];
    for (int p = 0; p < 3; ++p) {
        const float h = parked["sliders"][p].get<float>();
        EXPECT_GT(h, -0.005f) << "slider " << p << " followed the finger";
        EXPECT_LT(h, 0.012f) << p;
        EXPECT_FALSE(parked["mHolding"][p].get<bool>()) << p;
    }

    // Points only rise, the panel's figure with them, until the game ends of itself.
    int last = 0, ended = -1;
    float before[3] = {0, 0, 0};
    for (int i = 0; i < kSteps && ended < 0; ++i) {
        const json d = e2e::ReadJson(dir + "/t" + std::to_string(i) + ".json");
        const json& g = d["minigame"]["ComputerGame"];
        if (!g["open"].get<bool>()) {
            ended = i;
            EXPECT_FALSE(d["player"]["mMiniGame"].get<bool>());
            EXPECT_EQ(d["ui"]["top"]["mBlockForce"], 0);
            EXPECT_EQ(Percent(Progress(d)), 100);
            break;
        }
        for (int p = 0; p < 3; ++p) {
            const float now = g["mPercent"][p].get<float>();
            EXPECT_GE(now, before[p]) << "meter " << p << " at " << i;
            before[p] = now;
        }
        const int shown = Percent(Progress(d));
        EXPECT_GE(shown, last) << i;
        last = shown;
    }
    ASSERT_GE(ended, 1) << "the game did not end";
    EXPECT_GT(last, 0) << "the panel showed the points rising";
    EXPECT_LT(last, 100);
}
