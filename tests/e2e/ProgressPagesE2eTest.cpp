// The progression pop-ups and pages through the real executable: a job settled by script raises a
// player level and a trophy; both wait across a restart; the pages and pop-ups are pictured.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "E2eUtil.h"

using nlohmann::json;

namespace {

// Plays scripted sessions against the real executable and checks the save files, state dumps and
// pictures they leave behind. A session starts from encoded saves in its own folder, runs a tap
// script, and is judged only after the process has ended. The first test runs the game twice in
// one folder without rewriting the saves, so whatever the second run shows must have come through
// the files. The second test starts afresh for each picture and looks only at exit code and
// picture size, leaving the panel checks to the script. The constant below opens its own section
// and leaves the end open, so it can be joined into the middle of a save.
const std::string kTutorialDone =
    "|Tutorial^Main:1^Toolbox:1^Vulcanization:1^Repair:1^Computer:1^AirConditioning:1^FanBelt:1";

// A level-8 player ten points short of level 9, one statistic short of a trophy, and one C_1 job on
// the board (as in the client job flow: a worn wheel, broken shoes, a missing carburettor).
void WriteSaves(const std::string& dir) {
    e2e::WriteFile(dir + "/Main.dat",
                   e2e::Encode("|Main^Cash:20000:50^Level:8^Points:0:390:400^Info:0:0^New:0:0:0" + kTutorialDone +
                               "|Options^Music:0.35^Sound:0.6^Quality:1|X"));
    e2e::WriteFile(dir + "/Career.dat", e2e::Encode("|Licences^L1:1^L2:1^L3:1^L4:1^L5:1^L6:1|X"));
    e2e::WriteQuietTasks(dir);
    // S7 starts at 499 with both flags 0; the first test expects 500:1:1 after the job, so a
    // single count must be enough to raise it.
    e2e::WriteFile(dir + "/Achievements.dat", e2e::Encode("|Achievements^Achievement:S7:499:0:0|X"));
    // UnitsDetached carries no value here, so the job starts with nothing recorded as taken off.
    // The string stays open because the Data section and the closing X are added when the file is
    // written.
    const std::string board =
        "|Order^Type:1:0^Car:0^Color:73:116:176^Client:9^Level:1^Player:40^Cash:1200^Price:0^Costs:0^New:1"
        "^Time:237.5^Available:640^Services:K1^Unit:C1K16:50:2:2:1:2^Unit:C1K17:10:1:1:1:2^Unit:C1S2:0:4:4:1:1"
        "^UnitsDetached";
    e2e::WriteFile(dir + "/Orders.dat", e2e::Encode(board + "|Data^TimeClient:27^TimeAuction:29|X"));
}

// The captions of the level-up pop-up's entries, in list order.
std::vector<std::string> LevelEntries(const json& dump) {
    std::vector<std::string> out;
    // The stack holds pointers into the dump, which stay valid because the dump is const and
    // outlives the call. Each visited node needs a "name" key, as indexing a const json never adds
    // a missing one.
    std::vector<const json*> stack;
    for (const auto& root : dump["scene"]) stack.push_back(&root);
    const json* content = nullptr;
    while (!stack.empty() && !content) {
        const json* n = stack.back();
        stack.pop_back();
        if ((*n)["name"] == "PanelLevel") {
            for (const auto& c : (*n)["children"])
                if (c["name"] == "Items")
                    for (const auto& v : c["children"])
                        for (const auto& k : v["children"])
                            if (k["name"] == "Content") content = &k;
        }
        if (n->contains("children"))
            for (const auto& c : (*n)["children"]) stack.push_back(&c);
    }
    // A dump without the panel gives an empty list, so callers must check for that before taking
    // the first entry.
    if (!content) return out;
    for (const auto& item : (*content)["children"]) {
        if (!item["active"].get<bool>()) continue;
        // A Name node without text still adds an empty string, so it counts as an entry.
        for (const auto& c : item["children"])
            if (c["name"] == "Name") out.push_back(c.value("text", ""));
    }
    return out;
}

// Compares whole captions; part of a caption does not match.
bool Has(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

} // namespace

TEST(ProgressPagesE2e, ALevelReachedByAJobWaitsAcrossARestart) {
    const std::string dir = e2e::TempDir("progress-job");
    WriteSaves(dir);
    const std::string rows = "PanelDetached/Items/Viewport/Content/";
    // The brake shoes are tapped twice: the first removal is confirmed through PanelAttachDetach,
    // and only the second goes without that question. Everything is taken off before the rows of
    // PanelDetached are worked through, and AttachAll comes last. At 0.02 seconds a frame, "frames
    // 200" gives the settlement 4 seconds to come up before the dump.
    const std::string job =
        "frames 120\n"
        "tap /CanvasInterface/PanelTop/ButtonOrders\nframes 30\n"
        "tap /CanvasInterface/PanelOrders/Items/Viewport/Content/OrderItem\nframes 30\n"
        "tap PanelStartOrder/ButtonOk\nframes 60\n"
        "tap C1_K2_AmorL\nframes 20\ntap PanelQuestion/ButtonOk\nframes 40\n"
        "tap C1_K1_Szczeki\nframes 30\ntap PanelLeft/ButtonRemove\nframes 20\n"
        "tap PanelAttachDetach/ButtonOk\nframes 40\n"
        "tap C1_K1_Szczeki\nframes 30\ntap PanelLeft/ButtonRemove\nframes 40\n"
        "tap PanelRight/ButtonDetached\nframes 30\n"
        "tap " + rows + "C1_K1_Kolo\nframes 5\ntap PanelDetached/Repair\nframes 40\n"
        "tap PanelLeftRepair/ButtonCoinsRepair\nframes 20\ntap PanelQuestion/ButtonOk\nframes 60\n"
        "tap " + rows + "C1_K1_Szczeki\nframes 5\ntap PanelDetached/Replace\nframes 30\n"
        "tap PanelReplace/Items/Viewport/Content/C1_K1_Szczeki\nframes 30\n"
        "tap " + rows + "C1_S_Gaznik\nframes 30\ntap PanelMissingChoose/ButtonCash\nframes 30\n"
        "tap PanelDetached/AttachAll\nframes 20\ntap PanelQuestion/ButtonOk\nframes 200\n"
        "expect PanelLevel inactive\n"
        "dump " + dir + "/settling.json\n"
        // The settlement is accepted and the game closed before the pop-ups come up.
        "tap PanelEndOrder/ButtonOk\nframes 3\nquit\n";
    auto r = e2e::Run(dir, "--headless --dt 0.02 --seed 4 --script " + e2e::Script(dir, job));
    ASSERT_EQ(r.code, 0) << r.log;
    // The trophy waits in its file, flagged to be shown.
    EXPECT_NE(e2e::Decode(e2e::ReadFile(dir + "/Achievements.dat")).find("Achievement:S7:500:1:1"), std::string::npos);
    const json settling = e2e::ReadJson(dir + "/settling.json");
    // Stops here if a section is absent, because the const lookups below rely on the keys being
    // there.
    ASSERT_EQ(e2e::MissingKeys(settling, {"jobs", "workshop"}), "");
    ASSERT_TRUE(settling["jobs"]["settlement"].is_object()) << settling["ui"].dump();
    // Still 8, because the dump is taken before the tap that accepts the settlement.
    EXPECT_EQ(settling["player"]["mLevel"], 8);

    // Restarted: the level-up pop-up shows what level 9 brings.
    const std::string after =
        "frames 120\nexpect PanelLevel active\ndump " + dir + "/level.json\n"
        "tap PanelLevel/ButtonOk\nframes 40\nexpect PanelLevel inactive\n"
        "dump " + dir + "/closed.json\nquit\n";
    // Uses the same folder with no call to WriteSaves in between; fresh saves would wipe the
    // progress this run has to find.
    r = e2e::Run(dir, "--headless --dt 0.02 --seed 4 --script " + e2e::Script(dir, after));
    ASSERT_EQ(r.code, 0) << r.log;
    const json level = e2e::ReadJson(dir + "/level.json");
    EXPECT_EQ(level["player"]["mLevel"], 9);
    const std::vector<std::string> entries = LevelEntries(level);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front(), "Prestige workshop") << "the building of level 9";
    EXPECT_TRUE(Has(entries, "New parts are available"));
    EXPECT_TRUE(Has(entries, "Carburetor")) << "the first model's part of level 9";
    const json closed = e2e::ReadJson(dir + "/closed.json");
    // The OK tap has to clear the flag as well as hide the panel.
    EXPECT_EQ(closed["player"]["mInfoLevel"], false);
}

TEST(ProgressPagesE2e, PagesAndPopUpsPictured) {
    const std::string dir = e2e::TempDir("progress-shots");
    struct Shot {
        const char* name;
        std::string info, size, script;
    };
    // The Info:1:0 rows expect the level pop-up without any tap, and repeat it at 16:9, 20:9 and
    // 4:3. The other rows use Info:0:0 and open their panel by input. The tap-at positions go with
    // the 1280x720 size of their row.
    const Shot shots[] = {
        {"level", "Info:1:0", "1280x720", "frames 120\nexpect PanelLevel active\n"},
        {"level-wide", "Info:1:0", "2400x1080", "frames 120\nexpect PanelLevel active\n"},
        {"level-tablet", "Info:1:0", "2048x1536", "frames 120\nexpect PanelLevel active\n"},
        {"tasks", "Info:0:0", "1280x720", "frames 120\ntap PanelTop/ButtonTasks\nframes 40\nexpect PanelTasks active\n"},
        {"statistics", "Info:0:0", "1280x720",
         "frames 120\ntap-at 660 30\nframes 40\nexpect PanelStatisticsMain active\nscreenshot STATS\n"
         "tap-at 875 255\nframes 40\nexpect PanelStatisticsInfo active\n"},
        {"trophy", "Info:0:0", "1280x720", "frames 120\nkey z\nframes 40\nexpect PanelEndStatistic active\n"},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        const std::string run = dir + "/" + s.name;
        // A folder per picture keeps the saves of one run from reaching the next, and it must
        // exist before the files are written.
        std::filesystem::create_directories(run);
        e2e::WriteFile(run + "/Main.dat",
                       e2e::Encode("|Main^Cash:20000:50^Level:9^Points:0:0:450^" + s.info + "^New:0:0:0" +
                                   kTutorialDone + "|X"));
        e2e::WriteFile(run + "/Career.dat", e2e::Encode("|Licences^L1:1^L2:1^L3:1^L4:1^L5:1^L6:1|X"));
        e2e::WriteQuietTasks(run);
        e2e::WriteFile(run + "/Achievements.dat",
                       e2e::Encode("|Achievements^Achievement:S4:990000:0:0^Achievement:S7:340:0:0|X"));
        const std::string png = run + "/shot.png";
        std::string script = s.script;
        // STATS stands for a path known only inside the loop; 5 is its length. Only the statistics
        // script contains it, so the others pass unchanged.
        if (auto at = script.find("STATS"); at != std::string::npos) script.replace(at, 5, run + "/grid.png");
        // The final screenshot is added after the script's own expect, so it is taken once the
        // wanted panel has been checked.
        auto r = e2e::Run(run, "--offscreen --editor --dt 0.02 --size " + s.size + " --script " +
                                   e2e::Script(run, script + "screenshot " + png + "\nquit\n"));
        // A failure here ends the whole test and skips the remaining pictures, while a picture
        // that is too small only marks its own row as failed.
        ASSERT_EQ(r.code, 0) << r.log;
        EXPECT_GT(e2e::ReadFile(png).size(), 10000u) << "a picture, not an empty frame";
    }
}
