// The air-conditioning game played through the real executable: opened from the developer launcher
// (no part to repair, so the spots keep their red), the red spray swept across the unit again and
// again until every spot is clean and the game closes by itself.
#include <gtest/gtest.h>

#include <string>

#include "E2eUtil.h"

using nlohmann::json;

namespace {

int Progress(const json& dump) {
    const std::string t = e2e::DumpedText(dump, "PanelLeftRepair/Repair/Progress");
    return t.empty() ? -1 : std::atoi(t.c_str());
}

void ExpectInBox(const json& spots, int at) {
    for (const auto& s : spots) {
        const float x = s["pos"][0], y = s["pos"][1], z = s["pos"][2];
        EXPECT_TRUE(x >= -3.0f && x <= 1.0f && y >= -1.5f && y <= 2.0f && z == 0.0f) << "dump " << at;
    }
}

}  // namespace

TEST(AirConditioningE2e, TheLauncherOpensTheGameAndSweepsOfTheSprayCleanEverySpot) {
    const std::string dir = e2e::TempDir("aircon");
    e2e::WritePlayerSaves(dir, 20000, 10);
    // 1280x720: the red spray is held at (888, 320); a sweep to x 440 takes its nozzle across the unit.
    std::string script =
        "frames 90\ntap ButtonTestCar\nframes 30\ntap PanelTest/ButtonMiniGames\nframes 30\n"
        "tap PanelMiniGames/ButtonAirConditioning\nframes 10\ndump " + dir + "/open.json\n";
    const int kDumps = 20, kSweepsPerDump = 5;
    for (int i = 0; i < kDumps; ++i) {
        for (int k = 0; k < kSweepsPerDump; ++k) script += "drag 888 320 440 320 90\n";
        script += "frames 2\ndump " + dir + "/t" + std::to_string(i) + ".json\n";
    }
    const auto r = e2e::Run(dir, "--headless --editor --dt 0.0166667 --seed 5 --script " + e2e::Script(dir, script));
    ASSERT_EQ(r.code, 0) << r.log;

    const json open = e2e::ReadJson(dir + "/open.json");
    const json& game = open["minigame"]["AirConditioning"];
    ASSERT_TRUE(game.is_object());
    EXPECT_TRUE(game["open"].get<bool>());
    EXPECT_EQ(open["minigame"]["open"], "AirConditioning");
    ASSERT_EQ(game["spots"].size(), 6u);
    for (const auto& s : game["spots"]) {
        EXPECT_EQ(s["alpha"], 1.0f);
        EXPECT_TRUE(s["active"].get<bool>());
    }

    int ended = -1, last = 0, hiddenSeen = 0;
    float before = 0.0f;
    for (int i = 0; i < kDumps; ++i) {
        const json d = e2e::ReadJson(dir + "/t" + std::to_string(i) + ".json");
        const json& g = d["minigame"]["AirConditioning"];
        ExpectInBox(g["spots"], i);
        if (!g["open"].get<bool>()) {
            ended = i;
            EXPECT_FALSE(d["player"]["mMiniGame"].get<bool>());
            EXPECT_EQ(d["ui"]["top"]["mBlockForce"], 0);
            EXPECT_EQ(g["mSpraySelected"], nullptr);
            for (const auto& s : g["spots"]) {
                EXPECT_EQ(s["alpha"], 1.0f) << "every spot shown fresh again";
                EXPECT_TRUE(s["active"].get<bool>());
            }
            break;
        }
        float sum = 0.0f;
        for (const auto& p : g["mProgress"]) sum += p.get<float>();
        EXPECT_GE(sum, before) << i;
        before = sum;
        for (const auto& s : g["spots"]) hiddenSeen += s["active"].get<bool>() ? 0 : 1;
        const int shown = Progress(d);
        EXPECT_GE(shown, last) << i;
        last = shown;
    }
    ASSERT_GE(ended, 1) << "the game did not end";
    EXPECT_GT(last, 0) << "the panel showed the cleaning rising";
    EXPECT_GT(hiddenSeen, 0) << "clean spots disappear while the game runs";
}
