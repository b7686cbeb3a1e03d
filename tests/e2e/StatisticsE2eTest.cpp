// The statistics through the real executable: a trophy won by play, its pop-up waiting across a
// restart, "Achievements.dat" as written and a damaged one read back.
#include "E2eUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nlohmann::json;

// The caller passes the statistics section without its end mark; the closing |X is added here. The
// player save has its listed tutorial flags at 1, so the scripted taps meet no first-time
// guidance, and it holds 100000 cash, the number the first test looks for again as the high score.
void WriteSaves(const std::string& dir, const std::string& statistics) {
    const std::string main = "|Main^Cash:100000:500^Level:10^Points:0:0:200^Info:0:0^Native:0:0^Advertising:0^New:0:0:0"
                             "|Tutorial^Main:1^Toolbox:1^Vulcanization:1^Repair:1^Computer:1^AirConditioning:1^FanBelt:1"
                             "|Options^Music:0.35^Sound:0.6^Quality:1|X";
    e2e::WriteFile(dir + "/Main.dat", e2e::Encode(main));
    e2e::WriteFile(dir + "/Achievements.dat", e2e::Encode(statistics + "|X"));
}

// Each call is a full run of the program on the given folder, so a second call with the same dir
// is a restart that loads what the first one saved. The steps must end in a newline, because the
// dump command is glued straight onto them. A bad exit code does not stop the test here, so
// callers assert that the dump is an object before they index it.
json RunAndDump(const std::string& dir, const std::string& steps, const std::string& tag) {
    const std::string out = dir + "/" + tag + ".json";
    auto r = e2e::Run(dir, "--headless --dt 0.02 --script " + e2e::Script(dir, steps + "dump " + out + "\nquit\n"));
    EXPECT_EQ(r.code, 0) << r.log;
    return e2e::ReadJson(out);
}

bool Shown(const json& dump, const std::string& panel) {
    for (const auto& p : dump["ui"]["mShowed"])
        if (p == panel) return true;
    return false;
}

} // namespace

TEST(StatisticsE2e, ATrophyWonByPlayWaitsBehindTheMenuAndIsShownAfterARestart) {
    const std::string dir = e2e::TempDir("statistics-trophy");
    // The statistic says 98, the career 97: the career's figure counts. Every paid variant but the
    // first building's second door is owned, and buying it raises the rank by 3 to its target of 100.
    WriteSaves(dir, "|Achievements^Achievement:S2:98:0:0");
    // The single 0 is the first building's second door, the one the script then buys as
    // Doors/Variant2.
    e2e::WriteFile(dir + "/Career.dat",
                   e2e::Encode("|W1^Doors:1:0:1^Floors:1:1:1^Walls:1:1:1^Ceilings:1:1:1^Cabinets:1:1:1^Ventilations:1:1:1"
                               "|W2^Bought:1^Doors:1:1:1^Floors:1:1:1^Walls:1:1:1^Ceilings:1:1:1^Cabinets:1:1:1"
                               "^Ventilations:1:1:1|X"));
    // The script ends on the buildings page without going back, because the test needs the pop-up
    // still unshown when the program quits.
    const json bought = RunAndDump(dir,
                                   "frames 80\ntap ButtonWorkshop\nframes 30\ntap ButtonBuildings\nframes 30\n"
                                   "tap Building1\nframes 30\ntap Doors/Variant2\nframes 30\n"
                                   "tap PanelBuy/ButtonCash\nframes 30\n",
                                   "bought");
    ASSERT_TRUE(bought.is_object());
    const json rank = bought["statistics"]["WorkshopRank"];
    EXPECT_EQ(rank["mCount"], 100);
    EXPECT_EQ(rank["mDone"], true);
    EXPECT_EQ(rank["mShowing"], true) << "the open menu page keeps the pop-up waiting";
    EXPECT_EQ(bought["player"]["mInfoAchievement"], true);
    // The save starts with 100000 and the door is then paid for in cash, so the count expected is
    // the highest sum held, not what is left.
    EXPECT_EQ(bought["statistics"]["Highscore"]["mCount"], 100000);
    EXPECT_FALSE(Shown(bought, "PanelEndStatistic"));
    const std::string file = e2e::Decode(e2e::ReadFile(dir + "/Achievements.dat"));
    // A record is code, count, waiting flag, done flag, so S2 here agrees with the 100 and the two
    // true values read from the dump above. The closing caret makes sure the last flag ends there.
    EXPECT_NE(file.find("^Achievement:S1:100000:0:0^Achievement:S2:100:1:1^"), std::string::npos) << file;

    const json again = RunAndDump(dir, "frames 80\n", "again");
    ASSERT_TRUE(again.is_object());
    EXPECT_TRUE(Shown(again, "PanelEndStatistic")) << again["ui"].dump();
    // Showing the pop-up uses up the waiting flag but leaves the trophy done.
    EXPECT_EQ(again["statistics"]["WorkshopRank"]["mShowing"], false);
    EXPECT_EQ(again["statistics"]["WorkshopRank"]["mDone"], true);
    // Never signed in to the games service: nothing is reported.
    bool reported = false;
    for (const auto& c : again["platform"]["calls"]) reported |= c["method"] == "ReportAchievement";
    EXPECT_FALSE(reported) << again["platform"].dump();
}

TEST(StatisticsE2e, TheFileHoldsOneRecordPerStatisticAndADamagedOneLosesOnlyItsDamage) {
    const std::string dir = e2e::TempDir("statistics-file");
    // S4 is intact, S5 has letters for its count, S7 lacks both flags, S14 is a code the table
    // does not have, S19 is too big for 32 bits, and S3 stands in a foreign section where it must
    // not be picked up.
    WriteSaves(dir,
               "|Achievements^Achievement:S4:12500:0:0^Achievement:S5:zz:0:1^Achievement:S7:7"
               "^Achievement:S14:9:1:1^Achievement:S19:99999999999:0:1|Other^Achievement:S3:5:0:0");
    const json started = RunAndDump(dir, "frames 120\n", "started");
    ASSERT_TRUE(started.is_object());
    const json& s = started["statistics"];
    ASSERT_EQ(s.size(), 17u);
    EXPECT_EQ(s["Cash"]["mCount"], 12500);
    // The unreadable count falls back to 0 while the done flag behind it in the same record is
    // still taken.
    EXPECT_EQ(s["Coins"]["mCount"], 0);
    EXPECT_EQ(s["Coins"]["mDone"], true);
    EXPECT_EQ(s["Services"]["mCount"], 7);
    EXPECT_EQ(s["Vulcanized"]["mCount"], 99999999999LL);
    EXPECT_EQ(s["Tasks"]["mCount"], 0);
    // S14 is the one record with its waiting flag set; as it is dropped, no pop-up may be
    // announced.
    EXPECT_EQ(started["player"]["mInfoAchievement"], false);

    // Leaving the game writes the sound values back, one record per statistic in table order.
    const std::string file = e2e::Decode(e2e::ReadFile(dir + "/Achievements.dat"));
    // S1 is expected at 0 although the player save holds 100000 cash: loading that save alone does
    // not raise the high score.
    std::string want = "|Achievements";
    for (const char* code : {"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "S9", "S10", "S11", "S12", "S13",
                             "S16", "S17", "S18", "S19"}) {
        const std::string c = code;
        const std::string values = c == "S4"    ? "12500:0:0"
                                   : c == "S5"  ? "0:0:1"
                                   : c == "S7"  ? "7:0:0"
                                   : c == "S19" ? "99999999999:0:1"
                                                : "0:0:0";
        want += "^Achievement:" + c + ":" + values;
    }
    // Comparing the whole text also proves that S14 and the foreign section are gone after the
    // rewrite.
    EXPECT_EQ(file, want + "|X");
}
