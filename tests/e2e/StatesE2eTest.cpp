// States that must not stick, through the real executable: the repair bench and the garage, the
// gift offer across scene changes and tutorials, a part's last move, and a game's own tutorial.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "E2eUtil.h"

using nlohmann::json;

namespace {

const char* kAllTutorialsDone = "Main:1^Toolbox:1^Vulcanization:1^Repair:1^Computer:1^AirConditioning:1^FanBelt:1";

// A player at level 20 with the given tutorial flags, and a C_1 on the lift with the given parts
// (order codes) and detached list.
void WriteSaves(const std::string& dir, const std::string& tutorials, const std::string& units,
                const std::string& detached) {
    e2e::WritePlayerSaves(dir, 20000, 50);
    const std::string main = "|Main^Cash:20000:50^Level:20^Points:0:0:200^Info:0:0^Native:0:0^Advertising:0^New:0:0:0"
                             "|Tutorial^" + tutorials + "|Options^Music:0.35^Sound:0.6^Quality:1|X";
    e2e::WriteFile(dir + "/Main.dat", e2e::Encode(main));
    const std::string lift =
        "|Order^Type:1:1^Car:0^Color:73:116:176^Client:9^Level:1^Player:40^Cash:1200^Price:0^Costs:0^New:1"
        "^Time:237.5^Available:640^Services:K1" + units + "^UnitsDetached" + detached;
    e2e::WriteFile(dir + "/Orders.dat", e2e::Encode(lift + "|Data^TimeClient:27^TimeAuction:29|X"));
}

// The brake shoes off and yellow, the front wheel off and yellow.
void WriteYellowParts(const std::string& dir, const std::string& tutorials) {
    WriteSaves(dir, tutorials, "^Unit:C1K17:50:2:2:1:2^Unit:C1K16:50:2:2:1:2", ":C1K17:C1K16");
}

const char* kRows = "PanelDetached/Items/Viewport/Content/";

// From the idle workshop to the repair of a detached part: the bench or the part's own game.
std::string ToRepair(const std::string& part) {
    return "frames 120\ntap C1_K2_AmorL\nframes 20\ntap PanelQuestion/ButtonOk\nframes 40\n"
           "tap PanelRight/ButtonDetached\nframes 30\ntap " + std::string(kRows) + part + "\nframes 5\n"
           "tap PanelDetached/Repair\nframes 40\n";
}

json At(const std::string& dir, const std::string& name) { return e2e::ReadJson(dir + "/" + name + ".json"); }

void Play(const std::string& dir, const std::string& args, const std::string& script) {
    auto r = e2e::Run(dir, args + " --script " + e2e::Script(dir, script + "quit\n"));
    ASSERT_EQ(r.code, 0) << r.log << e2e::ReadFile(dir + "/stdout.txt");
}

} // namespace

// The garage leaves the workshop scene: neither the bench nor a repair game offers it, so none of
// them is left open behind a ride. Once the bench is closed the garage goes, and the ride comes
// back to a workshop where nothing holds the pop-ups.
TEST(StatesE2e, TheBenchAndTheRepairGamesKeepTheGarageShut) {
    const std::string dir = e2e::TempDir("states-garage");
    WriteYellowParts(dir, kAllTutorialsDone);
    e2e::WriteFile(dir + "/prefs.json", R"j({"maxCarsIn": 1, "CarsInGarage": "C_1", "CarsColors": "RGBA(0.8, 0.1, 0.1, 1)",)j"
                                        R"j( "CarsValues": "1000"})j");
    const std::string tapGarage = "tap PanelTop/ButtonGarage\nframes 20\n";
    const std::string script =
        ToRepair("C1_K1_Kolo") + tapGarage + "dump " + dir + "/tyre.json\n"
        "tap PanelRightSingle/Button\nframes 40\n"
        "tap " + std::string(kRows) + "C1_K1_Szczeki\nframes 5\ntap PanelDetached/Repair\nframes 40\n" + tapGarage +
        "dump " + dir + "/bench.json\n"
        "tap PanelRightSingle/Button\nframes 40\ndump " + dir + "/closed.json\ntap PanelDetached/Cancel\nframes 30\n" +
        tapGarage +
        "dump " + dir + "/asked.json\ntap PanelQuestion/ButtonOk\nframes 60\nping none\ntap RaceButton\nframes 500\n"
        "dump " + dir + "/ride.json\ntap Tilt\nframes 5\ntilt 1\nframes 120\ntilt 0\nframes 20400\n"
        "tap buttons/Garage\nframes 600\n"
        "dump " + dir + "/back.json\n";
    Play(dir, "--headless --size 1280x720 --dt 0.0166667 --seed 4", script);

    for (const char* name : {"tyre", "bench"}) {
        SCOPED_TRACE(name);
        const json d = At(dir, name);
        EXPECT_TRUE(d["player"]["mMiniGame"].get<bool>());
        EXPECT_EQ(d["ui"]["mShowed"], json::array()) << "the garage button asked its question";
        EXPECT_FALSE(e2e::ActiveAt(d, "/CanvasInterface/PanelTop/OBJ"));
    }
    EXPECT_EQ(At(dir, "tyre")["minigame"]["open"], "Vulcanization");
    EXPECT_TRUE(At(dir, "bench")["workshop"]["bench"]["open"].get<bool>());
    EXPECT_FALSE(At(dir, "closed")["player"]["mMiniGame"].get<bool>());
    EXPECT_EQ(At(dir, "asked")["ui"]["mShowed"], json::array({"PanelQuestion"}));
    ASSERT_TRUE(At(dir, "ride")["ride"].is_object()) << "the garage led to a ride";
    const json back = At(dir, "back");
    ASSERT_EQ(e2e::MissingKeys(back, {"workshop", "player"}), "");
    EXPECT_FALSE(back["player"]["mMiniGame"].get<bool>());
    EXPECT_FALSE(back["workshop"]["bench"]["open"].get<bool>());
}

// A gift offer open when the workshop scene goes (a language switch) is gone with it; the count
// starts again and the next offer comes.
TEST(StatesE2e, AGiftOfferStartsAfreshWithTheWorkshop) {
    const std::string dir = e2e::TempDir("states-gift");
    e2e::WritePlayerSaves(dir, 20000, 50);
    const std::string script = "frames 400\ndump " + dir + "/offer.json\n"
                               "tap PanelTop/ButtonOptions\nframes 30\n"
                               "tap PanelOptions/PanelOptionsMain/ButtonGameSettings\nframes 30\n"
                               "tap PanelOptions/PanelGameSettings/Language\nframes 30\ndump " + dir + "/switched.json\n"
                               "frames 400\ndump " + dir + "/next.json\n";
    Play(dir, "--headless --dt 1 --seed 7", script);
    const char* panel = "/CanvasInterface/PanelLeftGift";
    const json offer = At(dir, "offer");
    ASSERT_TRUE(offer["platform"]["gift"]["showed"].get<bool>());
    EXPECT_TRUE(e2e::ActiveAt(offer, panel));
    const json switched = At(dir, "switched");
    EXPECT_FALSE(switched["platform"]["gift"]["showed"].get<bool>());
    EXPECT_LT(switched["platform"]["gift"]["time"].get<int>(), 300);
    EXPECT_FALSE(e2e::ActiveAt(switched, panel));
    const json next = At(dir, "next");
    EXPECT_TRUE(next["platform"]["gift"]["showed"].get<bool>()) << "offers go on";
    EXPECT_TRUE(e2e::ActiveAt(next, panel));
}

// The first-run tutorial takes its time: no gift offer comes while it runs.
TEST(StatesE2e, NoGiftOfferWhileTheFirstRunTutorialRuns) {
    const std::string dir = e2e::TempDir("states-tutorial-gift");
    Play(dir, "--headless --dt 1 --seed 7", "frames 400\ndump " + dir + "/waiting.json\n");
    const json waiting = At(dir, "waiting");
    ASSERT_EQ(e2e::MissingKeys(waiting, {"tutorial", "platform"}), "");
    ASSERT_TRUE(waiting["tutorial"]["mActive"].get<bool>());
    EXPECT_GT(waiting["platform"]["gift"]["time"].get<int>(), 300);
    EXPECT_FALSE(waiting["platform"]["gift"]["showed"].get<bool>());
    EXPECT_FALSE(e2e::ActiveAt(waiting, "/CanvasInterface/PanelLeftGift"));
}

// The last part put back finishes the job: it ends attached, not stuck on its way.
TEST(StatesE2e, TheLastPartPutBackEndsAttached) {
    const std::string dir = e2e::TempDir("states-attach");
    WriteSaves(dir, kAllTutorialsDone, "^Unit:C1S2:0:4:4:1:1", "");
    const std::string script = "frames 120\ntap C1_K2_AmorL\nframes 20\ntap PanelQuestion/ButtonOk\nframes 40\n"
                               "tap PanelRight/ButtonDetached\nframes 30\ntap " + std::string(kRows) + "C1_S_Gaznik\n"
                               "frames 30\ntap PanelMissingChoose/ButtonCash\nframes 30\ntap PanelDetached/Attach\n"
                               "frames 300\ndump " + dir + "/done.json\n";
    Play(dir, "--headless --dt 0.02 --seed 4", script);
    const json done = At(dir, "done");
    ASSERT_TRUE(e2e::HasBike(done));
    EXPECT_EQ(e2e::BikePart(done, "C1_S_Gaznik")["state"].get<std::string>(), "attached");
    for (const auto& part : done["workshop"]["bike"]["parts"])
        EXPECT_EQ(part["state"].get<std::string>(), "attached") << part["name"];
    EXPECT_EQ(done["ui"]["mShowed"], json::array({"PanelEndOrder"}));
}

// The bench's own tutorial, played where it comes: it holds the bench until its texts are read, the
// part is rubbed to 100, and the tutorial is done for good, also after a restart.
TEST(StatesE2e, TheBenchTutorialIsPlayedOnTheBenchAndKept) {
    const std::string dir = e2e::TempDir("states-bench-tutorial");
    WriteYellowParts(dir, "Main:1^Toolbox:1^Vulcanization:1^Repair:0^Computer:1^AirConditioning:1^FanBelt:1");
    const std::vector<std::string> steps = {
        ToRepair("C1_K1_Szczeki"),             // s0 the bench and the tutorial's first text
        "drag 610 340 670 380 60\nframes 10",  // s1 read: its second text, and rubbing does nothing yet
        "tap-at 640 600\nframes 10",           // s2 read: the box is gone, the bench is the player's
        "drag 610 340 670 380 200\nframes 40", // s3 rubbed to 100
    };
    Play(dir, "--headless --size 1280x720 --dt 0.02 --seed 4", e2e::Steps(dir, "s", steps));
    auto tutorial = [&dir](int i) { return At(dir, "s" + std::to_string(i))["tutorial"]["TutorialRepair"]; };
    auto bench = [&dir](int i) { return At(dir, "s" + std::to_string(i))["workshop"]["bench"]; };

    const json first = At(dir, "s0");
    ASSERT_TRUE(bench(0)["open"].get<bool>());
    ASSERT_EQ(bench(0)["mode"], "rub") << "seed 4 draws the rubbing mode";
    EXPECT_TRUE(tutorial(0)["mActive"].get<bool>());
    EXPECT_EQ(tutorial(0)["mState"], 0);
    EXPECT_TRUE(e2e::ActiveAt(first, "/CanvasInterface/PanelTutorial"));
    EXPECT_EQ(tutorial(1)["mState"], 1);
    EXPECT_EQ(bench(1)["status"], 50) << "the bench waits while the tutorial explains";
    EXPECT_EQ(tutorial(2)["mContinue"], "UnitRepaired");

    const json repaired = At(dir, "s3");
    EXPECT_FALSE(bench(3)["open"].get<bool>());
    EXPECT_EQ(bench(3)["status"], 100);
    EXPECT_FALSE(tutorial(3)["mActive"].get<bool>());
    EXPECT_TRUE(tutorial(3)["done"].get<bool>());
    EXPECT_FALSE(repaired["player"]["mMiniGame"].get<bool>());
    EXPECT_FALSE(e2e::ActiveAt(repaired, "/CanvasInterface/PanelTutorial"));
    EXPECT_EQ(repaired["ui"]["top"]["mBlockForce"], 0) << "the bar is given back";
    EXPECT_NE(e2e::Decode(e2e::ReadFile(dir + "/Main.dat")).find("Repair:1"), std::string::npos);

    // Restarted: the bench's tutorial stays done.
    Play(dir, "--headless --size 1280x720 --dt 0.02 --seed 4", "frames 120\ndump " + dir + "/again.json\n");
    const json again = At(dir, "again")["tutorial"]["TutorialRepair"];
    EXPECT_TRUE(again["done"].get<bool>());
    EXPECT_FALSE(again["mActive"].get<bool>());
}
