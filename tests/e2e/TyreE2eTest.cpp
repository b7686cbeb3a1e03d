// The tyre game through the real executable: a client's front wheel taken off the bike, sent to
// the tyre station from the detached-parts list and played to the end with the pointer alone, paid
// for with coins, or left with the back button; and what each station's tool set changes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "E2eUtil.h"

using nlohmann::json;

namespace {

// The gauge's plus button at 1280x720: the panel (640x820 of the 1920x1080 layout) sits in the
// middle, the button 48 above its bottom edge, 150 right of its middle, 130 high.
const char* kPlus = "740 558";

void WriteSaves(const std::string& dir, int set, int coins = 50) {
    e2e::WritePlayerSaves(dir, 20000, coins);
    e2e::WriteFile(dir + "/Career.dat",
                   e2e::Encode("|Licences^L1:1^L2:1^L3:1^L4:1^L5:1^L6:1|Workshop^Main:1^Toolbox:1^Vulcanization:" +
                               std::to_string(set) + "|Tools^V2:1^V3:1|X"));
    const std::string board =
        "|Order^Type:1:0^Car:0^Color:73:116:176^Client:9^Level:1^Player:40^Cash:1200^Price:0^Costs:0^New:1"
        "^Time:237.5^Available:640^Services:K1^Unit:C1K16:50:2:2:1:2^Unit:C1K17:10:1:1:1:2^Unit:C1S2:0:4:4:1:1"
        "^UnitsDetached";
    e2e::WriteFile(dir + "/Orders.dat", e2e::Encode(board + "|Data^TimeClient:27^TimeAuction:29|X"));
}

// The job on the lift, its front wheel off (it sits on the shoes), the detached list open with the
// wheel selected: dumped as "before"; then Repair opens the tyre game: dumped as "open".
std::string Opening(const std::string& dir) {
    return "frames 120\ntap /CanvasInterface/PanelTop/ButtonOrders\nframes 30\n"
           "tap /CanvasInterface/PanelOrders/Items/Viewport/Content/OrderItem\nframes 30\n"
           "tap PanelStartOrder/ButtonOk\nframes 60\ntap C1_K2_AmorL\nframes 20\ntap PanelQuestion/ButtonOk\nframes 40\n"
           "tap C1_K1_Szczeki\nframes 30\ntap PanelLeft/ButtonRemove\nframes 20\ntap PanelAttachDetach/ButtonOk\n"
           "frames 40\ntap PanelRight/ButtonDetached\nframes 30\n"
           "tap PanelDetached/Items/Viewport/Content/C1_K1_Kolo\nframes 90\ndump " + dir + "/before.json\n"
           "tap PanelDetached/Repair\nframes 40\ndump " + dir + "/open.json\n";
}

struct Play {
    std::string dir;
    json at(const std::string& tag) const { return e2e::ReadJson(dir + "/" + tag + ".json"); }
};

// Runs the opening and then `steps`; each step is followed by a dump under its tag.
Play RunTyre(const std::string& tag, int set, const std::vector<std::pair<std::string, std::string>>& steps,
             int coins = 50) {
    Play p{e2e::TempDir(tag)};
    WriteSaves(p.dir, set, coins);
    std::string script = Opening(p.dir);
    for (const auto& [name, step] : steps) script += step + "\ndump " + p.dir + "/" + name + ".json\n";
    const auto r = e2e::Run(p.dir, "--headless --size 1280x720 --dt 0.0166667 --seed 4 --script " +
                                       e2e::Script(p.dir, script + "quit\n"));
    EXPECT_EQ(r.code, 0) << r.log;
    return p;
}

json Game(const json& dump) { return dump["minigame"]["Vulcanization"]; }

json Wheel(const json& dump) {
    for (const auto& part : dump["workshop"]["bike"]["parts"])
        if (part["name"] == "C1_K1_Kolo") return part;
    return json::object();
}

std::string Progress(const json& dump) { return dump["workshop"]["panels"]["repair"]["progress"]; }

// The wheel's screen centre in script pixels (from the top-left).
std::string Centre(const json& open) {
    const json w = Game(open)["wheelScreen"];
    const int x = static_cast<int>(std::lround(w[0].get<float>()));
    const int y = 720 - static_cast<int>(std::lround(w[1].get<float>()));
    return std::to_string(x) + " " + std::to_string(y);
}

std::string Circle(const std::string& centre, float turns, int frames) {
    return "circle " + centre + " 150 " + std::to_string(turns) + " " + std::to_string(frames);
}

// Downward strokes over the side view of the wheel, starting on it.
std::string Flicks(const std::string& centre, int count) {
    const int x = std::stoi(centre), y = std::stoi(centre.substr(centre.find(' ') + 1));
    std::string s;
    for (int i = 0; i < count; ++i)
        s += "drag " + std::to_string(x) + " " + std::to_string(y - 40) + " " + std::to_string(x) + " " +
             std::to_string(y + 330) + " 10\nframes 50\n";
    return s;
}

// The view, the top bar and the panels are as the service left them.
void ExpectServiceBack(const json& before, const json& after) {
    const json v0 = Game(before)["view"], v1 = Game(after)["view"];
    for (const char* k : {"position", "rotation", "projection"})
        for (size_t i = 0; i < v0[k].size(); ++i)
            EXPECT_NEAR(v0[k][i].get<float>(), v1[k][i].get<float>(), 1e-4f) << k << " " << i;
    EXPECT_EQ(v0["customProjection"], v1["customProjection"]);
    EXPECT_EQ(v0["orthographic"], v1["orthographic"]);
    EXPECT_EQ(after["ui"]["top"]["mBlockForce"], 0);
    EXPECT_EQ(after["ui"]["top"]["mButton"], before["ui"]["top"]["mButton"]) << "the top bar unlocked";
    EXPECT_FALSE(after["player"]["mMiniGame"].get<bool>());
    EXPECT_FALSE(after["workshop"]["panels"]["repair"]["shown"].get<bool>());
    EXPECT_FALSE(Game(after)["open"].get<bool>());
    EXPECT_EQ(Game(after)["mAngle"].get<float>(), 0.0f) << "nothing of the play is kept";
}

// The wheel's screen centre: the same in every run of the same content.
std::string Probe() {
    static std::string centre;
    if (centre.empty()) {
        const Play p = RunTyre("tyreprobe", 1, {});
        const json open = p.at("open");
        if (Game(open).is_object() && Game(open)["open"].get<bool>()) centre = Centre(open);
    }
    return centre;
}

}  // namespace

TEST(TyreE2e, PlayedToTheEndByTurningPumpingAndFlicking) {
    const std::string c = Probe();
    ASSERT_FALSE(c.empty()) << "the tyre game did not open";
    const Play p = RunTyre("tyreplay", 1,
                       {{"half", Circle(c, 0.5f, 40)},
                        {"off", Circle(c, 0.7f, 50) + "\nframes 70"},
                        {"on", Circle(c, -1.2f, 90) + "\nframes 10"},
                        {"air", std::string("drag ") + kPlus + " " + kPlus + " 204\nframes 40"},
                        {"spin", Flicks(c, 2)},
                        {"done", Flicks(c, 8) + "frames 200"}});
    const json before = p.at("before"), open = p.at("open");
    ASSERT_TRUE(Game(open)["open"].get<bool>());
    EXPECT_EQ(Game(open)["wheel"], "KoloC_1");
    EXPECT_EQ(Progress(open), "0%");
    EXPECT_EQ(open["ui"]["top"]["mBlockForce"], 2) << "the top bar is locked";
    EXPECT_EQ(Progress(p.at("half")), "50%");
    EXPECT_EQ(Game(p.at("off"))["mState"], 3) << "the old tyre off, the new one waits";
    EXPECT_EQ(Game(p.at("on"))["mState"], 4);
    EXPECT_EQ(Progress(p.at("on")), "100%");
    EXPECT_EQ(Game(p.at("air"))["mState"], 6) << "the right pressure, then the side view";
    EXPECT_TRUE(Game(p.at("air"))["wheelSideShown"].get<bool>());
    const json spin = p.at("spin");
    EXPECT_GT(Game(spin)["mAngle"].get<float>(), 0.0f);
    EXPECT_NE(Progress(spin), "0%") << "the balancing share rises";
    EXPECT_EQ(Wheel(spin)["condition"], "damaged");
    const json done = p.at("done");
    EXPECT_EQ(Wheel(done)["condition"], "repaired");
    EXPECT_EQ(Game(done)["mState"], 7);
    ExpectServiceBack(before, done);
    EXPECT_TRUE(done["workshop"]["panels"].is_object());
}

TEST(TyreE2e, TheCoinSkipAndTheBackButton) {
    ASSERT_FALSE(Probe().empty());
    const Play coins = RunTyre("tyrecoins", 1, {{"skip", "tap PanelLeftRepair/ButtonCoinsRepair\nframes 20\n"
                                                     "tap PanelQuestion/ButtonOk\nframes 60"}});
    const json before = coins.at("before"), skip = coins.at("skip");
    EXPECT_EQ(skip["player"]["mCoins"].get<int>(), before["player"]["mCoins"].get<int>() - 2);
    EXPECT_EQ(Wheel(skip)["condition"], "repaired");
    ExpectServiceBack(before, skip);

    const Play back = RunTyre("tyreback", 1, {{"half", Circle(Probe(), 0.5f, 40)},
                                          {"back", "tap PanelRightSingle/Button\nframes 40"}});
    EXPECT_EQ(Progress(back.at("half")), "50%");
    const json left = back.at("back");
    EXPECT_EQ(Wheel(left)["condition"], "damaged");
    EXPECT_EQ(Game(left)["mState"], 0);
    ExpectServiceBack(back.at("before"), left);
}

TEST(TyreE2e, EachToolSetShortensTheGameItsOwnWay) {
    const std::string c = Probe();
    ASSERT_FALSE(c.empty());
    const std::string toGauge = Circle(c, 1.2f, 60) + "\nframes 70\n" + Circle(c, -1.2f, 60) + "\nframes 10";
    const std::string pump = std::string("drag ") + kPlus + " " + kPlus + " 204\nframes 40";
    struct Case {
        int set;
        float balancing;
        bool doneByPressure;
    };
    for (const Case& k : {Case{1, 1800.0f, false}, Case{2, 900.0f, false}, Case{3, 900.0f, true}}) {
        SCOPED_TRACE("set " + std::to_string(k.set));
        const Play p = RunTyre("tyreset" + std::to_string(k.set), k.set, {{"gauge", toGauge}, {"air", pump}});
        const json open = p.at("open");
        EXPECT_EQ(open["minigame"]["tools"]["mVulcanizationSet"], k.set);
        EXPECT_EQ(Game(open)["station"], "Wulkanizacja" + std::to_string(k.set));
        EXPECT_EQ(Game(open)["mBalancingAngle"].get<float>(), k.balancing);
        EXPECT_EQ(Game(p.at("gauge"))["mState"], 4);
        const json air = p.at("air");
        EXPECT_EQ(Wheel(air)["condition"], k.doneByPressure ? "repaired" : "damaged");
        EXPECT_EQ(Game(air)["mState"], k.doneByPressure ? 7 : 6);
        if (k.doneByPressure) {
            EXPECT_FALSE(Game(air)["light"].get<bool>()) << "no side view";
        }
    }
}

// The coin question is modal but the spun wheel turns on under it: a skip answered after the wheel
// finished by itself takes no coins and counts the tyre once. Too few coins say so, and the game
// plays on. A quit at the coin question keeps the coins and the damaged wheel.
TEST(TyreE2e, TheCoinSkipActsOnlyOnAGameStillOpen) {
    const std::string c = Probe();
    ASSERT_FALSE(c.empty());
    const std::string toBalancing = Circle(c, 1.2f, 60) + "\nframes 70\n" + Circle(c, -1.2f, 60) + "\nframes 10\n" +
                                    "drag " + kPlus + " " + kPlus + " 204\nframes 40\n";
    const char* ask = "tap PanelLeftRepair/ButtonCoinsRepair\nframes 20";
    const Play late = RunTyre("tyrelate", 2, {{"spun", toBalancing + Flicks(c, 1) + ask},
                                              {"finished", "frames 400"},
                                              {"answered", "tap PanelQuestion/ButtonOk\nframes 60"}});
    const json spun = late.at("spun"), finished = late.at("finished"), answered = late.at("answered");
    EXPECT_TRUE(Game(spun)["open"].get<bool>()) << "asked while the wheel still spins";
    EXPECT_FALSE(Game(finished)["open"].get<bool>()) << "finished by itself under the question";
    EXPECT_EQ(Wheel(finished)["condition"], "repaired");
    EXPECT_EQ(answered["player"]["mCoins"], spun["player"]["mCoins"]);
    EXPECT_EQ(answered["statistics"]["Vulcanized"]["mCount"], finished["statistics"]["Vulcanized"]["mCount"]);
    EXPECT_EQ(finished["statistics"]["Vulcanized"]["mCount"].get<int>(),
              spun["statistics"]["Vulcanized"]["mCount"].get<int>() + 1);

    const Play poor = RunTyre("tyrepoor", 1, {{"asked", std::string(ask) + "\ntap PanelQuestion/ButtonOk\nframes 40"},
                                              {"closed", "tap PanelQuestion/ButtonOk\nframes 40"}},
                              1);
    const json asked = poor.at("asked"), closed = poor.at("closed");
    EXPECT_EQ(e2e::DumpedText(asked, "PanelQuestion/Question"), "You don't have enough Coins!");
    EXPECT_EQ(asked["player"]["mCoins"], 1);
    EXPECT_TRUE(Game(closed)["open"].get<bool>()) << "the game plays on";

    // A quit at the question: the next start has the coins and the wheel as they were.
    const Play quit = RunTyre("tyrequit", 1, {{"asked", ask}});
    const std::string restart = "frames 120\ndump " + quit.dir + "/restart.json\nquit\n";
    const auto r = e2e::Run(quit.dir, "--headless --dt 0.0166667 --seed 4 --script " + e2e::Script(quit.dir, restart));
    ASSERT_EQ(r.code, 0) << r.log;
    const json again = quit.at("restart");
    EXPECT_EQ(again["player"]["mCoins"], 50);
    EXPECT_EQ(again["statistics"]["Vulcanized"]["mCount"], quit.at("asked")["statistics"]["Vulcanized"]["mCount"]);
    EXPECT_EQ(Wheel(again)["condition"], "damaged");
}

// The developer panel opens the tyre station on the rear wheel of each model on the lift; the
// back button closes it. Without a bike on the lift it only closes the panel.
TEST(TyreE2e, TheDeveloperPanelOpensTheStationOnTheRearWheel) {
    const std::string dir = e2e::TempDir("tyredev");
    e2e::WritePlayerSaves(dir, 20000, 50);
    std::string script = "frames 100\ntap ButtonTestCar\nframes 20\ntap PanelTest/ButtonVulcanization\nframes 30\n"
                         "dump " + dir + "/none.json\n";
    for (const char* m : {"C_1", "Car_3", "Car_6"})
        script += std::string("tap ButtonTestCar\nframes 20\ntap PanelTest/Client") + m +
                  "\nframes 20\ntap ButtonTestCar\nframes 20\ntap PanelTest/ButtonVulcanization\nframes 30\ndump " +
                  dir + "/" + m + ".json\ntap PanelRightSingle/Button\nframes 40\ndump " + dir + "/" + m + "back.json\n";
    const auto r = e2e::Run(dir, "--headless --editor --dt 0.05 --seed 4 --script " + e2e::Script(dir, script));
    ASSERT_EQ(r.code, 0) << r.log;
    const json none = e2e::ReadJson(dir + "/none.json");
    EXPECT_FALSE(Game(none)["open"].get<bool>());
    EXPECT_FALSE(none["player"]["mMiniGame"].get<bool>());
    for (const std::string m : {"C_1", "Car_3", "Car_6"}) {
        SCOPED_TRACE(m);
        const json open = e2e::ReadJson(dir + "/" + m + ".json");
        const std::string n = std::to_string(m == "C_1" ? 1 : m[4] - '0');
        EXPECT_TRUE(Game(open)["open"].get<bool>());
        EXPECT_EQ(Game(open)["unit"], "C" + n + "T_K2_Kolo");
        EXPECT_EQ(Game(open)["wheel"], "Kolo" + m);
        const json back = e2e::ReadJson(dir + "/" + m + "back.json");
        EXPECT_FALSE(Game(back)["open"].get<bool>());
        EXPECT_FALSE(back["player"]["mMiniGame"].get<bool>());
    }
}
