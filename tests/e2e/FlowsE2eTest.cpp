// Flows that leave a screen or a pop-up, played from outside: scripted runs of the real game and
// the dumps they write.
#include "E2eUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using nlohmann::json;

const std::string kTutorialDone = "|Tutorial^Main:1^Toolbox:1^Vulcanization:1^Repair:1^Computer:1^AirConditioning:1^FanBelt:1";

// A data folder of its own, removed with everything in it when the test ends.
struct DataDir {
    explicit DataDir(const std::string& tag) : path(e2e::TempDir(tag)) {}
    ~DataDir() {
        if (!path.empty()) std::filesystem::remove_all(path);
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

// The private garage screen, opened from the top bar.
const char* kOpenGarage = "tap PanelTop/ButtonGarage\nframes 2\ntap PanelQuestion/ButtonOk\nframes 20\n"
                          "expect /CanvasInterface/OBJ active\n";

// A level-up pop-up, pending in the save or reached in play (the developer key), closes on a tap.
TEST(FlowsE2e, LevelPopUpClosesOnATapAndTheGameGoesOn) {
    struct Case {
        const char* what;
        std::string main, options, trigger;
    };
    const Case cases[] = {
        {"pending in the save", "|Main^Info:1:0" + kTutorialDone + "|X", "", ""},
        {"reached in play", kTutorialDone + "|X", "--editor ", "key l\nframes 20\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataDir dir("flows-level");
        ASSERT_FALSE(dir.path.empty());
        e2e::WriteFile(dir / "Main.dat", e2e::Encode(c.main));
        e2e::WriteQuietTasks(dir.path);
        const std::string script = "frames 120\n" + c.trigger + "expect PanelLevel active\n"
                                   "tap PanelLevel\nframes 30\nexpect PanelLevel inactive\n"
                                   "dump " + dir / "closed.json\n"
                                   // Nothing is left blocking: the back key asks to quit again.
                                   "key escape\nframes 20\nexpect PanelQuestion active\n"
                                   "expect-text PanelQuestion/Question \"Quit Game\"\n";
        auto r = e2e::Run(dir.path, "--headless --dt 0.02 " + c.options + "--script " + e2e::Script(dir.path, script));
        ASSERT_EQ(r.code, 0) << r.log;
        const json closed = e2e::ReadJson(dir / "closed.json");
        EXPECT_EQ(closed["player"]["mInfoLevel"], false);
        EXPECT_EQ(closed["ui"]["mShowed"], json::array());
        EXPECT_EQ(closed["ui"]["mRaycastBlock"]["active"], false);
    }
}

TEST(FlowsE2e, GarageBackKeepsTheMoneyEarnedSinceTheLastSave) {
    DataDir dir("flows-back");
    ASSERT_FALSE(dir.path.empty());
    e2e::WriteFile(dir / "Main.dat", e2e::Encode("|Main^Cash:20000:25" + kTutorialDone + "|X"));
    // The developer key adds 25000 to the cash; Back reloads the game from its files.
    const std::string script = "frames 120\nkey z\nframes 2\nexpect-text PanelTop/Cash/Count \"45.000\"\n" +
                               std::string(kOpenGarage) +
                               "tap Garage/Back\nframes 200\n"
                               "expect /CanvasInterface/OBJ inactive\n"
                               "dump " + dir / "reloaded.json\n";
    auto r = e2e::Run(dir.path, "--headless --editor --dt 0.02 --script " + e2e::Script(dir.path, script));
    ASSERT_EQ(r.code, 0) << r.log;
    const json reloaded = e2e::ReadJson(dir / "reloaded.json");
    EXPECT_EQ(reloaded["player"]["mCash"], 45000);
}

TEST(FlowsE2e, RidingParksTheJobOnTheLiftAndTheWorkshopGetsItBackInTheParking) {
    DataDir dir("flows-race");
    ASSERT_FALSE(dir.path.empty());
    e2e::WriteFile(dir / "Main.dat", e2e::Encode(kTutorialDone + "|X"));
    e2e::WriteFile(
        dir / "Orders.dat",
        e2e::Encode("|Order^Type:1:1^Car:0^Color:33:33:33^Client:7^Level:2^Player:28^Cash:160^Price:0^Costs:0^New:0"
                    "^Time:85^Available:812^Services:K9:P1^Unit:C1K18:20:1:1:0:2^Unit:C1K30:12:1:1:1:2"
                    "^Unit:C1P4:40:2:2:0:0^UnitsDetached|Data^TimeClient:27^TimeAuction:29|X"));
    // One bike in the collection: the ride buttons work only with one.
    e2e::WriteFile(dir / "prefs.json",
                   R"j({"CarsInGarage": "C_1", "CarsColors": "RGBA(1.000, 1.000, 1.000, 1.000)", "CarsValues": "10"})j");
    const std::string script = "frames 120\n" + std::string(kOpenGarage) + "dump " + dir / "before.json\n" +
                               "tap Garage/RaceButton\nframes 300\ndump " + dir / "ride.json\nquit\n";
    auto r = e2e::Run(dir.path, "--headless --dt 0.02 --script " + e2e::Script(dir.path, script));
    ASSERT_EQ(r.code, 0) << r.log;
    const json before = e2e::ReadJson(dir / "before.json");
    ASSERT_TRUE(before["jobs"]["workshop"].is_object()) << before["jobs"].dump();
    EXPECT_EQ(e2e::ReadJson(dir / "ride.json")["ride"]["scene"], "Village");

    auto back = e2e::Run(dir.path, "--headless --dt 0.02 --script " +
                                       e2e::Script(dir.path, "frames 150\ndump " + dir / "back.json\nquit\n"));
    ASSERT_EQ(back.code, 0) << back.log;
    const json jobs = e2e::ReadJson(dir / "back.json")["jobs"];
    EXPECT_TRUE(jobs["workshop"].is_null()) << jobs.dump();
    ASSERT_EQ(jobs["parking"].size(), 1u) << jobs.dump();
    EXPECT_EQ(jobs["parking"][0]["mCar"], before["jobs"]["workshop"]["mCar"]);
}

} // namespace
