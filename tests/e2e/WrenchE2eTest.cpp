// The wrench game through the real executable: a job's exhaust comes off the bike; the second
// wrench part taken off needs the wrench, fetched from the cabinet and turned out with a finger.
#include <gtest/gtest.h>

#include <string>

#include "E2eUtil.h"

using nlohmann::json;

namespace {

// A player past every tutorial with the given wrench cabinet, and one C_1 exhaust job on the board.
void WriteSaves(const std::string& dir, int toolboxSet) {
    e2e::WritePlayerSaves(dir, 20000, 50);
    e2e::WriteFile(dir + "/Career.dat", e2e::Encode("|Licences^L1:1^L2:1^L3:1^L4:1^L5:1^L6:1|Workshop^Toolbox:" +
                                                    std::to_string(toolboxSet) + "|Tools^T2:1^T3:1|X"));
    const std::string board =
        "|Order^Type:1:0^Car:0^Color:73:116:176^Client:9^Level:1^Player:40^Cash:1200^Price:0^Costs:0^New:1"
        "^Time:237.5^Available:640^Services:P1^Unit:C1P6:10:1:1:1:2^Unit:C1P7:10:1:1:1:2^UnitsDetached";
    e2e::WriteFile(dir + "/Orders.dat", e2e::Encode(board + "|Data^TimeClient:27^TimeAuction:29|X"));
}

// From the board to the wrench game: the muffler comes off as usual (the first wrench part), the
// pipe behind it asks for the wrench. "before" is the service view just before that detach.
std::string OpenGame(const std::string& dir) {
    return "frames 120\n"
           "tap /CanvasInterface/PanelTop/ButtonOrders\nframes 30\n"
           "tap /CanvasInterface/PanelOrders/Items/Viewport/Content/OrderItem\nframes 30\n"
           "tap PanelStartOrder/ButtonOk\nframes 60\n"
           "tap C1_K2_AmorL\nframes 20\ntap PanelQuestion/ButtonOk\nframes 40\n"
           "tap-at 590 492\nframes 40\n"  // the exhaust group
           "tap /C_1/Body/P/C1_P_TlumikA1\nframes 30\ntap PanelLeft/ButtonRemove\nframes 60\n"
           "drag 400 400 800 400 30\nframes 30\n"
           "tap /C_1/Body/P/C1_P_RuraA\nframes 30\n"
           "dump " + dir + "/before.json\n"
           "tap PanelLeft/ButtonRemove\nframes 30\n"
           "dump " + dir + "/open.json\n";
}

// The cabinet opened from the ghost wrench, the flat drawer pulled out and a wrench taken.
std::string FetchWrench(const std::string& size) {
    return "tap KluczPlaskiRozmiar\nframes 30\ntap Szuflada1/Kolizja\nframes 40\ntap Szuflada1/KluczPlaski_" + size +
           "\nframes 30\n";
}

json Part(const json& dump, const std::string& name) { return e2e::BikePart(dump, name); }

void Play(const std::string& dir, const std::string& script) {
    auto r = e2e::Run(dir, "--headless --size 1280x720 --dt 0.0166667 --seed 3 --script " +
                               e2e::Script(dir, script + "quit\n"));
    EXPECT_EQ(r.code, 0) << r.log;
}

json At(const std::string& dir, const std::string& name) { return e2e::ReadJson(dir + "/" + name + ".json"); }

int Percent(const json& dump) {
    const std::string text = dump["workshop"]["panels"]["repair"]["progress"];
    return std::stoi(text);
}

// The service view is back: the game and its panels gone, the shifted service projection restored,
// the top bar free again.
void ExpectServiceView(const json& before, const json& after) {
    EXPECT_TRUE(after["minigame"]["open"].is_null());
    EXPECT_FALSE(after["player"]["mMiniGame"].get<bool>());
    const json& cam = after["minigame"]["ToolScrew"]["camera"];
    EXPECT_FALSE(cam["orthographic"].get<bool>());
    EXPECT_EQ(cam["customProjection"], before["minigame"]["ToolScrew"]["camera"]["customProjection"]);
    EXPECT_FALSE(after["workshop"]["panels"]["repair"]["shown"].get<bool>());
    EXPECT_FALSE(after["workshop"]["panels"]["single"]["shown"].get<bool>());
    EXPECT_TRUE(after["workshop"]["panels"]["right"]["shown"].get<bool>());
    EXPECT_EQ(after["ui"]["top"]["mBlockForce"], 0);
}

}  // namespace

// Each cabinet's wrench turns the bolt out after its own number of degrees: two turns' worth of
// circling in two strokes (1.05 and 1.25 turns) finish every set, the first stroke only set 3.
TEST(WrenchE2e, TheBoltComesOutAfterTheCabinetsAngle) {
    struct Case { int set; float goal; bool openAfterFirst; };
    for (const Case c : {Case{1, 720.0f, true}, Case{2, 540.0f, true}, Case{3, 360.0f, false}}) {
        SCOPED_TRACE("toolbox set " + std::to_string(c.set));
        const std::string dir = e2e::TempDir("wrench_turn" + std::to_string(c.set));
        WriteSaves(dir, c.set);
        Play(dir, OpenGame(dir) + "dump " + dir + "/ghost.json\n" + FetchWrench("6") + "dump " + dir +
                     "/wrench.json\ncircle 640 360 150 -1.05 60\nframes 2\ndump " + dir +
                     "/first.json\ncircle 640 360 150 -1.25 70\nframes 30\ndump " + dir + "/done.json\n");
        const json before = At(dir, "before"), open = At(dir, "open");
        ASSERT_TRUE(open.is_object()) << "no dump: the route to the game broke";
        const json& game = open["minigame"]["ToolScrew"];
        ASSERT_EQ(open["minigame"]["open"], "ToolScrew") << "the second wrench part detach opens the game";
        EXPECT_EQ(game["unit"], "C1_P_RuraA");
        EXPECT_EQ(game["wrench"], "Normal_6");
        EXPECT_FLOAT_EQ(game["mAngleComplete"].get<float>(), c.goal);
        EXPECT_TRUE(game["wrenchSetShown"].get<bool>() && game["numberShown"].get<bool>());
        EXPECT_EQ(game["number"], "KluczPlaski_06");
        EXPECT_TRUE(game["camera"]["orthographic"].get<bool>());
        EXPECT_FLOAT_EQ(game["camera"]["orthographicSize"].get<float>(), 0.5f);
        EXPECT_EQ(open["workshop"]["panels"]["repair"]["kind"], "S");
        EXPECT_EQ(open["workshop"]["panels"]["repair"]["progress"], "0%");
        EXPECT_EQ(open["ui"]["top"]["mBlockForce"], 2);
        EXPECT_FALSE(Part(open, "C1_P_RuraA")["visible"].get<bool>()) << "the bike is hidden";
        EXPECT_EQ(Part(open, "C1_P_RuraA")["state"], "attached");

        const json wrench = At(dir, "wrench")["minigame"]["ToolScrew"];
        EXPECT_TRUE(wrench["wrenchShown"].get<bool>());
        EXPECT_FALSE(wrench["numberShown"].get<bool>());
        EXPECT_EQ(wrench["model"], c.set) << "the wrench of the cabinet owned";

        const json first = At(dir, "first");
        const json done = At(dir, "done");
        if (c.openAfterFirst) {
            EXPECT_EQ(first["minigame"]["open"], "ToolScrew");
            EXPECT_EQ(Part(first, "C1_P_RuraA")["state"], "attached");
            const int percent = Percent(first);
            EXPECT_NEAR(percent, 100.0f * 378.0f / c.goal, 2.0f) << "the left panel shows the turn";
        } else {
            EXPECT_NE(Part(first, "C1_P_RuraA")["state"], "attached") << "coming off";
        }
        EXPECT_EQ(Part(done, "C1_P_RuraA")["state"], "detached");
        EXPECT_GE(done["minigame"]["ToolScrew"]["mAngle"].get<float>(), c.goal);
        EXPECT_FALSE(done["minigame"]["ToolScrew"]["mDetachByWrench"].get<bool>());
        EXPECT_EQ(done["player"]["mDetachByWrench"].get<int>(), open["player"]["mDetachByWrench"].get<int>() - 1)
            << "the finishing detach is counted";
        ExpectServiceView(before, done);
    }
}

// The coin skip takes the part off at once for one coin; the back button leaves it on and marked,
// and the next detach opens the game again. A wrong wrench brings the notice, whose closing keeps
// the top bar locked; turning clockwise adds nothing.
TEST(WrenchE2e, CoinSkipDetachesAndBackKeepsThePartMarked) {
    {
        const std::string dir = e2e::TempDir("wrench_coins");
        WriteSaves(dir, 1);
        Play(dir, OpenGame(dir) + "tap PanelLeftRepair/ButtonCoinsRepair\nframes 20\ntap PanelQuestion/ButtonOk\n"
                                 "frames 60\ndump " + dir + "/done.json\n");
        const json open = At(dir, "open"), done = At(dir, "done");
        ASSERT_EQ(open["minigame"]["open"], "ToolScrew");
        EXPECT_EQ(Part(done, "C1_P_RuraA")["state"], "detached");
        EXPECT_EQ(done["player"]["mCoins"].get<int>(), open["player"]["mCoins"].get<int>() - 1);
        ExpectServiceView(At(dir, "before"), done);
    }
    {
        const std::string dir = e2e::TempDir("wrench_back");
        WriteSaves(dir, 2);
        Play(dir, OpenGame(dir) + FetchWrench("8") + "dump " + dir + "/wrong.json\n" +
                     "tap PanelInfo/ButtonOk\nframes 30\ndump " + dir + "/closed.json\n" +
                     FetchWrench("6") + "circle 640 360 150 1 40\nframes 2\ndump " + dir + "/clockwise.json\n" +
                     "tap PanelRightSingle/Button\nframes 30\ndump " + dir + "/back.json\n" +
                     "tap PanelLeft/ButtonRemove\nframes 30\ndump " + dir + "/again.json\n");
        const json open = At(dir, "open");
        ASSERT_EQ(open["minigame"]["open"], "ToolScrew");
        const json wrong = At(dir, "wrong");
        EXPECT_TRUE(wrong["minigame"]["ToolScrew"]["wrenchSetShown"].get<bool>()) << "the ghost stays";
        EXPECT_TRUE(wrong["minigame"]["ToolScrew"]["numberShown"].get<bool>());
        bool notice = false;
        for (const auto& p : wrong["ui"]["mShowed"]) notice = notice || p == "PanelInfo";
        EXPECT_TRUE(notice) << wrong["ui"].dump();
        EXPECT_EQ(At(dir, "closed")["ui"]["top"]["mBlockForce"], 2) << "closing the notice keeps the bar locked";

        const json clockwise = At(dir, "clockwise")["minigame"]["ToolScrew"];
        EXPECT_TRUE(clockwise["wrenchShown"].get<bool>());
        EXPECT_FLOAT_EQ(clockwise["mAngle"].get<float>(), 0.0f);

        const json back = At(dir, "back");
        EXPECT_EQ(Part(back, "C1_P_RuraA")["state"], "attached");
        EXPECT_TRUE(Part(back, "C1_P_RuraA")["visible"].get<bool>());
        EXPECT_TRUE(back["minigame"]["ToolScrew"]["mDetachByWrench"].get<bool>()) << "the part stays marked";
        EXPECT_EQ(back["player"]["mDetachByWrench"], open["player"]["mDetachByWrench"]);
        EXPECT_EQ(back["workshop"]["bike"]["selectedUnit"], "C1_P_RuraA");
        ExpectServiceView(At(dir, "before"), back);
        const json was = At(dir, "before")["minigame"]["ToolScrew"]["camera"];
        const json now = back["minigame"]["ToolScrew"]["camera"];
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(now["position"][i].get<float>(), was["position"][i].get<float>(), 0.01f);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(now["rotation"][i].get<float>(), was["rotation"][i].get<float>(), 0.01f);

        const json again = At(dir, "again");
        EXPECT_EQ(again["minigame"]["open"], "ToolScrew");
        EXPECT_FLOAT_EQ(again["minigame"]["ToolScrew"]["mAngle"].get<float>(), 0.0f);
        EXPECT_EQ(again["player"]["mDetachByWrench"], open["player"]["mDetachByWrench"]);
    }
}
