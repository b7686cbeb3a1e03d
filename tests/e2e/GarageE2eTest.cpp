// The garage screen of the real game, opened from the top bar on a private collection written
// into the preferences. The game runs on its packaged content plus display bikes and ride scenes
// of the test's own (a small asset folder of links), so the ride start can be followed to its end.
#include "E2eUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Used for the file names and the inner names of the display bikes; the loop in WriteAssets counts
// to 6 and must follow this list.
const char* const kModels[] = {"C_1", "Car_2", "Car_3", "Car_4", "Car_5", "Car_6"};

const char* const kOpen =
    "frames 100\ntap /CanvasInterface/PanelTop/ButtonGarage\nframes 20\ntap PanelQuestion/ButtonOk\nframes 30\n";

// The packaged assets with display bikes and the two ride scenes added.
std::string WriteAssets(const std::string& dir) {
    const fs::path real(TORVANE_SOURCE_DIR "/assets");
    const fs::path root = fs::path(dir) / "assets";
    // Resources/Prefabs becomes a real folder here so that Ride/Bikes can be written below it. If
    // it were a link, the new prefabs would end up in the real assets.
    fs::create_directories(root / "Scenes");
    fs::create_directories(root / "Resources/Prefabs/Ride/Bikes");
    // Links to the real files, except those this test writes itself: writing through a link would
    // overwrite the real scene.
    for (const auto& e : fs::directory_iterator(real / "Scenes"))
        if (e.path().stem() != "Village" && e.path().stem() != "Highway")
            fs::create_symlink(e.path(), root / "Scenes" / e.path().filename());
    // Prefabs is passed over because the folder of that name exists already, and creating a link
    // over it would throw. Its entries are linked one by one in the next loop, which likewise
    // needs the real folder to hold no entry called Ride.
    for (const auto& e : fs::directory_iterator(real / "Resources"))
        if (e.path().filename() != "Prefabs") fs::create_symlink(e.path(), root / "Resources" / e.path().filename());
    for (const auto& e : fs::directory_iterator(real / "Resources/Prefabs"))
        fs::create_symlink(e.path(), root / "Resources/Prefabs" / e.path().filename());
    // The bikes are small stand-alone prefabs named after their model. On the platform they show
    // up as "Car_3(Clone)" and the like, which is what OnPlatform looks for.
    for (int m = 0; m < 6; ++m)
        e2e::WriteFile((root / "Resources/Prefabs/Ride/Bikes" / (std::string(kModels[m]) + ".prefab.json")).string(),
                       std::string(R"({"name": ")") + kModels[m] +
                           R"(", "components": [{"type": "CarControls", "highSpeed": 5}, {"type": "AudioSource", "loop": true}],
                              "children": [{"name": "car mesh"}]})");
    // Both ride scenes hold a single root object, RideStub. Finding it with HasRoot tells that a
    // ride scene was loaded, though not which of the two.
    for (const char* scene : {"Village", "Highway"})
        e2e::WriteFile((root / "Scenes" / (std::string(scene) + ".json")).string(),
                       std::string(R"({"name": ")") + scene + R"(", "objects": [{"name": "RideStub"}]})");
    return root.string();
}

// Links cannot be created twice, so another run in the same folder takes the asset folder as it
// is.
std::string WriteAssetsOnce(const std::string& dir) {
    const std::string root = dir + "/assets";
    return fs::exists(root) ? root : WriteAssets(dir);
}

// The game on those assets, headless, running the script.
e2e::RunResult RunGame(const std::string& dir, const std::string& script) {
    // The log goes to a file of its own and comes back in the result, where tests search it for
    // messages. Plain output and errors are kept apart in stdout.txt.
    const std::string log = dir + "/run.log";
    const std::string cmd = "TORVANE_ASSETS=" + WriteAssetsOnce(dir) + " " + TORVANE_BINARY + " --data-dir " + dir +
                            " --log " + log + " --headless --dt 0.05 --seed 5 --script " + e2e::Script(dir, script) +
                            " >" + dir + "/stdout.txt 2>&1";
    const int rc = std::system(cmd.c_str());
    e2e::RunResult r;
    // std::system gives a wait status, not an exit code. It is unpacked here, and -1 stands for an
    // end that was no normal exit, so a test that asks for 0 fails in that case too.
    r.code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.log = e2e::ReadFile(log);
    return r;
}

// A collection of the given models, each painted, each worth 100.
void WriteCollection(const std::string& dir, const std::string& models, int count, int coins) {
    // The player's save gets a fixed 50 coins, while the coins argument goes into the preferences.
    // The garage screen shows the latter: the purchase test passes 12 and reads "12" there.
    e2e::WritePlayerSaves(dir, 20000, 50);
    std::string colours, values;
    // Colours are separated by semicolons because each RGBA text contains commas itself; values
    // use commas. A count of 2 gives "RGBA(...);RGBA(...)" and "100,100". The count has to match
    // the number of names in models.
    for (int i = 0; i < count; ++i) {
        colours += std::string(i ? ";" : "") + "RGBA(0.200, 0.400, 0.800, 1.000)";
        values += std::string(i ? "," : "") + "100";
    }
    json prefs = {{"maxCarsIn", 1}, {"CarsInGarage", models}, {"CarsColors", colours}, {"CarsValues", values}, {"coins", coins}};
    e2e::WriteFile(dir + "/prefs.json", prefs.dump());
}

// Searches depth first, the node itself before its children, and returns the first hit. Where a
// name occurs more than once, the order in the dump decides.
const json* Node(const json& node, const std::string& name) {
    if (node.value("name", "") == name) return &node;
    if (node.contains("children"))
        for (const auto& c : node["children"])
            if (const json* f = Node(c, name)) return f;
    return nullptr;
}

// The pointer leads into the dump and is good only as long as that dump lives unchanged.
const json* Find(const json& dump, const std::string& name) {
    for (const auto& root : dump["scene"])
        if (const json* f = Node(root, name)) return f;
    return nullptr;
}

// An object that is not in the dump counts as inactive, so a false result alone does not show that
// the object exists.
bool Active(const json& dump, const std::string& name) {
    const json* n = Find(dump, name);
    return n && n->value("active", false);
}

// The names of the bikes standing on the platform.
std::vector<std::string> OnPlatform(const json& dump) {
    // Looks at the direct children of the platform and keeps those with "(Clone)" in the name, in
    // dump order. Fixed parts of the platform are left out, and without a platform the list is
    // empty.
    std::vector<std::string> out;
    if (const json* p = Find(dump, "Platform"))
        for (const auto& c : (*p)["children"]) {
            const std::string n = c.value("name", "");
            if (n.find("(Clone)") != std::string::npos) out.push_back(n);
        }
    return out;
}

// Compares root objects only, unlike Find, so an object of that name deeper in the scene does not
// count.
bool HasRoot(const json& dump, const std::string& name) {
    for (const auto& root : dump["scene"])
        if (root.value("name", "") == name) return true;
    return false;
}

} // namespace

TEST(GarageE2e, BrowsingShowsOneBikeAtATimeAlsoAfterComingBack) {
    const std::string dir = e2e::TempDir("garage-browse");
    WriteCollection(dir, "Car_3,C_1,Car_5", 3, 0);
    // Each entry of the list ends in a dump, b0 to b5, matched by index with the expected steps
    // below. The last entry opens the garage again after Back.
    const std::string steps = e2e::Steps(dir, "b",
                                         {kOpen, "tap OBJ/Garage/rightButton\nframes 5", "tap OBJ/Garage/rightButton\nframes 5",
                                          "tap OBJ/Garage/Left\nframes 5", "tap OBJ/Garage/Back\nframes 150", kOpen});
    auto r = RunGame(dir, steps);
    ASSERT_EQ(r.code, 0) << r.log;
    struct Step {
        // Null marks the step where the garage is closed and no bike may be seen.
        const char* name;
        const char* bike;
        bool left, right;
    };
    // At the last bike the right button is gone: browsing stops there.
    const Step expected[] = {{"Cruiser", "Car_3(Clone)", false, true}, {"Classic", "C_1(Clone)", true, true},
                             {"Sport", "Car_5(Clone)", true, false},   {"Classic", "C_1(Clone)", true, true},
                             {nullptr, nullptr, false, false},          {"Cruiser", "Car_3(Clone)", false, true}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const json d = e2e::ReadJson(dir + "/b" + std::to_string(i) + ".json");
        if (!expected[i].name) {
            // Back in the workshop view.
            EXPECT_FALSE(Active(d, "OBJ"));
            EXPECT_FALSE(Active(d, "Int2"));
            EXPECT_TRUE(OnPlatform(d).empty());
            continue;
        }
        EXPECT_EQ(e2e::DumpedText(d, "Garage/CarName"), expected[i].name);
        // The whole list is compared, so a bike left behind by the previous step fails the check
        // just as a wrong one does.
        EXPECT_EQ(OnPlatform(d), std::vector<std::string>{expected[i].bike});
        EXPECT_EQ(Active(d, "Left"), expected[i].left);
        EXPECT_EQ(Active(d, "rightButton"), expected[i].right);
        EXPECT_TRUE(Active(d, "OBJ"));
    }
}

TEST(GarageE2e, ASingleBikeFillsTheOnlyPlaceAndIsBoughtForNothing) {
    const std::string dir = e2e::TempDir("garage-buy");
    WriteCollection(dir, "Car_4", 1, 12);
    auto r = RunGame(dir, e2e::Steps(dir, "s", {kOpen, "tap OBJ/Garage/CarLock/Buy\nframes 5",
                                             "tap OBJ/Garage/BuyWarning/Panel/ButtonYes\nframes 5"}));
    ASSERT_EQ(r.code, 0) << r.log;
    const json open = e2e::ReadJson(dir + "/s0.json");
    // One place in maxCarsIn minus the one bike leaves 0.
    EXPECT_EQ(e2e::DumpedText(open, "Garage/Places"), "Free spaces: 0");
    EXPECT_EQ(e2e::DumpedText(open, "Garage/CarName"), "Chopper");
    EXPECT_EQ(e2e::DumpedText(open, "Coins/coins"), "12");
    EXPECT_FALSE(Active(open, "Left"));
    EXPECT_FALSE(Active(open, "rightButton"));
    EXPECT_FALSE(Active(open, "Empty"));
    EXPECT_TRUE(Active(open, "CarLock"));
    const json asked = e2e::ReadJson(dir + "/s1.json");
    EXPECT_TRUE(Active(asked, "BuyWarning"));
    const json bought = e2e::ReadJson(dir + "/s2.json");
    EXPECT_FALSE(Active(bought, "BuyWarning"));
    EXPECT_FALSE(Active(bought, "CarLock"));
    EXPECT_EQ(e2e::DumpedText(bought, "Coins/coins"), "12");
    const json prefs = e2e::ReadJson(dir + "/prefs.json");
    // The purchase is stored under the name shown on the screen, Chopper, and not under the model
    // name Car_4.
    EXPECT_EQ(prefs["Chopper"], 1);
    EXPECT_EQ(prefs["coins"], 12);
}

TEST(GarageE2e, AnEmptyCollectionShowsTheLockAndRidesNowhere) {
    const std::string dir = e2e::TempDir("garage-empty");
    // WriteCollection is not called, so the test itself gives the garage no bikes.
    e2e::WritePlayerSaves(dir, 20000, 50);
    auto r = RunGame(dir, e2e::Steps(dir, "e", {kOpen, "tap OBJ/Garage/RaceButton\nframes 60"}));
    ASSERT_EQ(r.code, 0) << r.log;
    // The dumps before and after the tap on the ride button must pass the same checks: the tap
    // changes nothing.
    for (int i = 0; i < 2; ++i) {
        const json d = e2e::ReadJson(dir + "/e" + std::to_string(i) + ".json");
        EXPECT_TRUE(Active(d, "Empty"));
        EXPECT_FALSE(Active(d, "rightButton"));
        EXPECT_FALSE(Active(d, "CarLock"));
        EXPECT_TRUE(OnPlatform(d).empty());
        EXPECT_FALSE(HasRoot(d, "RideStub"));
    }
    // The next test finds this word in the log when a ride starts, so its absence here shows that
    // the tap started none.
    EXPECT_EQ(r.log.find("wybrany"), std::string::npos) << "the ride button is not interactable";
}

TEST(GarageE2e, ARideStartParksTheJobOnTheLiftSavesAndLoadsTheRideScene) {
    const std::string dir = e2e::TempDir("garage-ride");
    WriteCollection(dir, "Car_3,C_1", 2, 0);
    const std::string lift =
        "|Order^Type:1:1^Car:0^Color:73:116:176^Client:9^Level:1^Player:40^Cash:1200^Price:0^Costs:0^New:1"
        "^Time:237.5^Available:640^Services:K1^Unit:C1S2:0:4:4:1:1^UnitsDetached";
    e2e::WriteFile(dir + "/Orders.dat", e2e::Encode(lift + "|Data^TimeClient:27^TimeAuction:29|X"));
    // The second dump comes 2 frames after the tap, 0.1 s at this time step, to catch the fade
    // while it runs. The third follows after 60 more frames, or 3 s, when the ride scene has to be
    // there.
    auto r = RunGame(dir, e2e::Steps(dir, "g", {kOpen, "tap OBJ/Garage/rightButton\nframes 5\ntap OBJ/Garage/RaceButtonOnWay\nframes 2",
                                             "frames 60"}));
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_NE(r.log.find("wybrany samochód11"), std::string::npos);
    const json leaving = e2e::ReadJson(dir + "/g1.json");
    EXPECT_FALSE(HasRoot(leaving, "RideStub")) << "the screen fades out first";
    EXPECT_TRUE(Active(leaving, "Fade"));
    const json riding = e2e::ReadJson(dir + "/g2.json");
    EXPECT_TRUE(HasRoot(riding, "RideStub"));
    // Read after the game has ended, so this is what it saved: the order's type has gone from 1:1,
    // on the lift, to 1:2, and its car is unchanged.
    const std::string orders = e2e::Decode(e2e::ReadFile(dir + "/Orders.dat"));
    EXPECT_NE(orders.find("|Order^Type:1:2^Car:0^"), std::string::npos) << orders;
}
