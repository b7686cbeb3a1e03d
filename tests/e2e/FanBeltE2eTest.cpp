// The fan-belt game through the real executable: a Car_4 job's roll set taken from the detached
// list to the game, played to the end by dragging each roll onto its axle, skipped with coins, and
// left with the back button.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "E2eUtil.h"

using nlohmann::json;

namespace {

// The window size and the camera's half height in world units, both used by ToScreen to turn world
// points into pixels. Play writes the same 1280x720 into its --size argument, so a change here
// must be made there too or the drags miss the rolls.
constexpr int kW = 1280, kH = 720;
constexpr float kOrtho = 0.25f;

// A player past every tutorial and a Car_4 on the lift, its roll set off the bike and worn.
void WriteSaves(const std::string& dir, int coins) {
    e2e::WritePlayerSaves(dir, 20000, coins);
    const std::string job =
        "|Order^Type:1:1^Car:3^Color:73:116:176^Client:9^Level:1^Player:40^Cash:1200^Price:0^Costs:0^New:0"
        "^Time:237.5^Available:640^Services:S1^Unit:C4S10:50:2:2:1:1^UnitsDetached:C4S10";
    e2e::WriteFile(dir + "/Orders.dat", e2e::Encode(job + "|Data^TimeClient:27^TimeAuction:29|X"));
}

// Service started, the detached list open on the roll set; then `before`, Repair, `open`.
std::string Open(const std::string& dir) {
    // The two dumps stand on either side of the Repair tap: before.json is the state ExpectClosed
    // compares with, open.json holds the layout the drags are computed from. The script has no
    // quit of its own, so a test can append further steps; Play adds the quit at the end.
    return "frames 120\ntap C4_K1_Kolo\nframes 20\ntap PanelQuestion/ButtonOk\nframes 40\n"
           "tap PanelRight/ButtonDetached\nframes 30\ntap PanelDetached/Items/Viewport/Content/C4_S_Rolki\nframes 5\n"
           "dump " + dir + "/before.json\ntap PanelDetached/Repair\nframes 40\ndump " + dir + "/open.json\n";
}

// Time step, seed and window size are the same in every run. Pixels worked out from the layout of
// one run can therefore be used in the next, as long as both start from the same saves. A bad exit
// code is reported without stopping the test.
void Play(const std::string& dir, const std::string& script) {
    auto r = e2e::Run(dir, "--headless --size 1280x720 --dt 0.0166667 --seed 4 --script " +
                               e2e::Script(dir, script + "quit\n"));
    EXPECT_EQ(r.code, 0) << r.log;
}

json At(const std::string& dir, const std::string& name) { return e2e::ReadJson(dir + "/" + name + ".json"); }
// The result points into the dump. A caller that passes a temporary must use the value within the
// same statement or copy it, as Layout does by returning json by value.
const json& Game(const json& dump) { return dump["minigame"]["FanBeltGame"]; }

// Script pixels of a world point under the game's camera: it looks straight down, +z up the screen.
struct Pixel {
    int x, y;
};
// One world unit is 720 / (2 * 0.25) = 1440 pixels on both axes. A point 0.1 to the right of the
// camera and 0.05 further along +z lands at x = 640 + 144 = 784 and y = 360 - 72 = 288; z is
// subtracted because screen y grows downwards.
Pixel ToScreen(const json& game, const json& p) {
    const json& c = game["mCameraPivot"];
    const float k = kH / (2.0f * kOrtho);
    return {static_cast<int>(std::lround(kW / 2.0f + (p[0].get<float>() - c[0].get<float>()) * k)),
            static_cast<int>(std::lround(kH / 2.0f - (p[2].get<float>() - c[2].get<float>()) * k))};
}

std::string Drag(const json& game, const json& from, const json& to) {
    const Pixel a = ToScreen(game, from), b = ToScreen(game, to);
    return "drag " + std::to_string(a.x) + " " + std::to_string(a.y) + " " + std::to_string(b.x) + " " +
           std::to_string(b.y) + " 30\nframes 2\n";
}

// Rolls and axles are paired by the last letter of their names: the tests pass a roll's last
// letter here to get its own axle.
const json& Axle(const json& game, char mark) {
    for (const auto& a : game["mAxes"])
        if (a["name"].get<std::string>().back() == mark) return a;
    // Static, so the reference handed back for an unknown mark still points to a living null after
    // the call.
    static const json none;
    return none;
}

// A missing part gives a word of its own, so a failed check tells a lost part from one in the
// wrong condition.
std::string RollsCondition(const json& dump) {
    for (const auto& p : dump["workshop"]["bike"]["parts"])
        if (p["name"] == "C4_S_Rolki") return p["condition"];
    return "absent";
}

// Closed again: the camera as before the game, the top bar unlocked, the game's panels away.
void ExpectClosed(const json& before, const json& after) {
    EXPECT_FALSE(Game(after)["open"].get<bool>());
    EXPECT_FALSE(after["player"]["mMiniGame"].get<bool>());
    // The camera is compared with its own state before Repair, not with fixed values. The flag and
    // the size must match exactly, while position, rotation and projection may differ by 0.01 per
    // element.
    const json& was = Game(before)["camera"];
    const json& is = Game(after)["camera"];
    for (const char* key : {"orthographic", "orthographicSize"}) EXPECT_EQ(is[key], was[key]) << key;
    for (const char* key : {"position", "rotation", "projection"})
        for (size_t i = 0; i < was[key].size(); ++i)
            EXPECT_NEAR(is[key][i].get<float>(), was[key][i].get<float>(), 0.01) << key << " " << i;
    EXPECT_EQ(after["ui"]["top"]["mBlockForce"], 0);
    for (const auto& b : after["ui"]["top"]["mButton"]) EXPECT_TRUE(b.get<bool>());
    EXPECT_FALSE(after["workshop"]["panels"]["repair"]["shown"].get<bool>());
    EXPECT_FALSE(after["workshop"]["panels"]["single"]["shown"].get<bool>());
    EXPECT_EQ(after["workshop"]["panels"]["right"]["shown"], before["workshop"]["panels"]["right"]["shown"]);
    // A check on the starting point: the list was open before the game began, so finding it open
    // afterwards means it came back.
    EXPECT_EQ(before["ui"]["mShowed"], json::array({"PanelDetached"}));
    EXPECT_EQ(after["ui"]["mShowed"], json::array({"PanelDetached"})) << "the detached list is back";
    EXPECT_TRUE(after["ui"]["mActivePanel"].is_null());
}

// The layout of the open game, read in a first run.
json Layout(const std::string& dir) {
    Play(dir, Open(dir));
    json open = At(dir, "open");
    EXPECT_TRUE(Game(open)["open"].get<bool>()) << Game(open).dump();
    return Game(open);
}

}  // namespace

TEST(FanBeltE2e, EveryRollDraggedOntoItsAxleRepairsTheSet) {
    const std::string dir = e2e::TempDir("fanbelt_play");
    WriteSaves(dir, 50);
    const json game = Layout(dir);
    ASSERT_EQ(game["set"], "RolkiCar_4");
    ASSERT_EQ(game["total"], 5);
    EXPECT_TRUE(Game(At(dir, "open"))["camera"]["orthographic"].get<bool>());
    EXPECT_EQ(At(dir, "open")["workshop"]["panels"]["repair"]["progress"], "0%");

    // The layout run has already played in this folder, so the saves are written afresh. The
    // second run then opens the same layout and the pixels computed from the first one fit.
    WriteSaves(dir, 50);
    // The wrong drag works only while the first roll's own axle is not 'E'. The same roll is
    // dragged again from its starting position in the loop, which relies on it having gone back
    // there.
    const json& rolls = game["mRolls"];
    // First the first roll onto a wrong axle: it flies back; then every roll onto its own.
    std::string script = Open(dir) + Drag(game, rolls[0]["position"], Axle(game, 'E')["position"]) + "dump " + dir +
                         "/wrong.json\n";
    for (size_t i = 0; i < rolls.size(); ++i)
        script += Drag(game, rolls[i]["position"], Axle(game, rolls[i]["name"].get<std::string>().back())["position"]) +
                  "dump " + dir + "/placed" + std::to_string(i) + ".json\n";
    Play(dir, script + "frames 30\ndump " + dir + "/end.json\n");

    const json wrong = At(dir, "wrong");
    EXPECT_EQ(Game(wrong)["placed"], 0);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(Game(wrong)["mRolls"][0]["position"][k].get<float>(), rolls[0]["position"][k].get<float>(), 1e-4);
    EXPECT_TRUE(Game(wrong)["mRolls"][0]["loose"].get<bool>());
    // With the 5 rolls asserted above, each one placed adds 100 / 5 = 20%.
    const char* progress[] = {"20%", "40%", "60%", "80%", "100%"};
    for (size_t i = 0; i < rolls.size(); ++i) {
        const json placed = At(dir, "placed" + std::to_string(i));
        EXPECT_EQ(placed["workshop"]["panels"]["repair"]["progress"], progress[i]) << "roll " << i;
        // The last roll is left out because the set is already repaired in its dump, which is
        // checked after the loop. Until then the part stays damaged, and a placed roll can no
        // longer be picked up or hit.
        if (i + 1 < rolls.size()) {
            EXPECT_EQ(RollsCondition(placed), "damaged");
            const json& roll = Game(placed)["mRolls"][i];
            EXPECT_FALSE(roll["loose"].get<bool>());
            EXPECT_FALSE(roll["collider"].get<bool>());
        }
    }
    const json end = At(dir, "end");
    EXPECT_EQ(RollsCondition(At(dir, "placed4")), "repaired") << "the last roll finishes the set at once";
    EXPECT_EQ(RollsCondition(end), "repaired");
    EXPECT_EQ(end["player"]["mCoins"], 50);
    ExpectClosed(At(dir, "before"), end);
}

TEST(FanBeltE2e, CoinSkipRepairsTheSetForTwoCoins) {
    const std::string dir = e2e::TempDir("fanbelt_coins");
    WriteSaves(dir, 7);
    Play(dir, Open(dir) + "tap PanelLeftRepair/ButtonCoinsRepair\nframes 20\ntap PanelQuestion/ButtonOk\nframes 60\n"
                         "dump " + dir + "/end.json\n");
    const json end = At(dir, "end");
    ASSERT_TRUE(Game(At(dir, "open"))["open"].get<bool>());
    EXPECT_EQ(RollsCondition(end), "repaired");
    // The test starts with 7 coins, so a skip that costs 2 leaves 5.
    EXPECT_EQ(end["player"]["mCoins"], 5);
    ExpectClosed(At(dir, "before"), end);
}

TEST(FanBeltE2e, BackButtonKeepsThePartAndTheNextOpeningStartsLoose) {
    const std::string dir = e2e::TempDir("fanbelt_back");
    WriteSaves(dir, 50);
    const json game = Layout(dir);
    const json& first = game["mRolls"][0];
    WriteSaves(dir, 50);
    // Shorter than Open: the service is already started and the detached list is back after the
    // back button, so selecting the roll set and tapping Repair is enough.
    const std::string again = "tap PanelDetached/Items/Viewport/Content/C4_S_Rolki\nframes 5\ntap PanelDetached/Repair\n"
                              "frames 40\ndump " + dir + "/again.json\n";
    Play(dir, Open(dir) + Drag(game, first["position"], Axle(game, first["name"].get<std::string>().back())["position"]) +
                 "dump " + dir + "/one.json\ntap PanelRightSingle/Button\nframes 40\ndump " + dir + "/back.json\n" +
                 again);
    EXPECT_EQ(Game(At(dir, "one"))["placed"], 1);
    const json back = At(dir, "back");
    EXPECT_EQ(RollsCondition(back), "damaged");
    EXPECT_EQ(back["player"]["mCoins"], 50);
    ExpectClosed(At(dir, "before"), back);
    const json reopened = Game(At(dir, "again"));
    ASSERT_TRUE(reopened["open"].get<bool>());
    EXPECT_EQ(reopened["placed"], 0);
    ASSERT_EQ(reopened["mRolls"].size(), game["mRolls"].size());
    // The reopened game is measured against the layout run, where nothing was moved, so the roll
    // placed before going back must be loose at its start again as well.
    for (size_t i = 0; i < game["mRolls"].size(); ++i) {
        EXPECT_TRUE(reopened["mRolls"][i]["loose"].get<bool>());
        EXPECT_TRUE(reopened["mRolls"][i]["collider"].get<bool>());
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(reopened["mRolls"][i]["position"][k].get<float>(),
                        game["mRolls"][i]["position"][k].get<float>(), 1e-4);
    }
}
