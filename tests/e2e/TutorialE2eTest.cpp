// The first-run tutorial from a fresh data folder to its end through the real executable, step by
// awaited step; the save it allows, and the next start without it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "E2eUtil.h"

using nlohmann::json;

namespace {

// A press where no control answers: the disabled top bar while the job runs, the floor after it.
const char* kPressBar = "tap-at 680 30\nframes 10";
const char* kPressFloor = "tap-at 300 650\nframes 10";

// The commands may span several lines but carry no final newline; the test adds one before the
// dump that follows. The two other fields are compared with that dump.
struct Step {
    std::string commands;
    int state;          // the step the tutorial is at afterwards
    const char* awaits; // and the event it waits for
};

// Pixel taps on the bike assume the run's fixed frame time and seed (the camera's path).
const char* kRun = "--headless --platform android --dt 0.0166667 --seed 1";

// The position of an entry is also the number of its dump, so entry 0 is read back from t0.json.
// Inserting or removing an entry shifts the later numbers, among them the t30.json that the test
// reads by name. All entries play in one run, each starting from where the one before left the
// game. The step numbers jump from 8 to 14, so they are not a running count.
std::vector<Step> Script() {
    // Full paths are needed here, because C1_K1_Kolo is the name of an item in both lists.
    const std::string detached = "/CanvasInterface/PanelDetached/Items/Viewport/Content/";
    const std::string replace = "/CanvasInterface/PanelReplace/Items/Viewport/Content/";
    return {
        {"frames 150", 0, "InputDown"},
        {kPressBar, 1, "InputDown"},
        {kPressBar, 2, "Button"},
        {"tap /CanvasInterface/PanelTop/ButtonOrders\nframes 30", 3, "Button"},
        {"tap /CanvasInterface/PanelOrders/Items/Viewport/Content/OrderItem\nframes 30", 4, "HidePanelOrder"},
        {"tap PanelStartOrder/ButtonOk\nframes 90", 5, "InputDown"},
        {kPressBar, 6, "SelectCar"},
        {"tap-at 650 400\nframes 30", 7, "Button"},
        {"tap PanelQuestion/ButtonOk\nframes 40", 8, "InputDown"},
        {kPressBar, 14, "InputDown"},
        {kPressBar, 15, "SelectGroup"},
        {"tap-at 620 430\nframes 30", 16, "Button"},            // the engine: group S
        {"tap PanelRight/ButtonBack\nframes 40", 17, "InputDown"},
        {kPressBar, 18, "SelectGroup"},
        {"tap-at 600 430\nframes 30", 19, "Button"},            // the exhaust: group P
        {"tap PanelRight/ButtonBack\nframes 40", 20, "InputDown"},
        {kPressBar, 21, "Button"},
        {"tap /CanvasInterface/PanelTop/ButtonService\nframes 30", 22, "Button"},
        {"tap PanelBottom/ButtonBack\nframes 30", 23, "InputDown"},
        {kPressBar, 24, "SelectWheel"},
        {"tap-at 805 486\nframes 30", 25, "InputDown"},         // the front tyre
        {kPressBar, 26, "DetachWheel"},
        {"tap PanelLeft/ButtonRemove\nframes 20", 27, "TimeOff"},
        {"frames 80", 28, "Button"},
        {"tap PanelRight/ButtonDetached\nframes 30", 29, "InputDown"},
        {kPressBar, 30, "InputDown"},
        {kPressBar, 31, "Select"},
        {"tap " + detached + "C1_K1_Kolo\nframes 20", 32, "Button"},
        {"tap PanelDetached/Replace\nframes 30", 33, "InputDown"},
        {kPressBar, 34, "Button"},
        // The rear wheel is offered too: the wrong pick leaves the step waiting, the list open.
        {"tap " + replace + "C1T_K2_Kolo\nframes 30", 34, "Button"},
        {"tap " + replace + "C1_K1_Kolo\nframes 30", 35, "Button"},
        {"tap PanelDetached/Attach\nframes 60", 36, "InputDown"},
        {kPressBar, 37, "Button"},
        {"frames 300\ntap PanelEndOrder/ButtonOk\nframes 60", 38, "InputDown"},
        {kPressFloor, 39, "InputDown"},
        {kPressFloor, 40, "Button"},
        {"tap /CanvasInterface/PanelTop/ButtonTasks\nframes 40", 41, "InputDown"},
        {kPressFloor, 42, "Button"},
        {"tap PanelBottom/ButtonBack\nframes 40", 43, "Button"},
        {"tap-at 100 30\nframes 40", 44, "Button"},             // the bar's own button: statistics
        {"tap PanelBottom/ButtonBack\nframes 40", 45, "InputDown"},
        {kPressFloor, 46, "InputDown"},
        {kPressFloor, 47, "InputDown"},
        {kPressFloor, 48, "InputDown"},
        {kPressFloor, 49, "InputDown"},
        {kPressFloor, 50, ""},
    };
}

// The rectangle of the first scene node whose path ends in `suffix` (a script path).
json RectEndingIn(const json& nodes, const std::string& suffix, const std::string& parent = "") {
    // The search goes depth first and builds each path from the root with a leading slash, so a
    // full path such as /CanvasInterface/PanelTop/ButtonOrders matches as well as a short ending.
    // An inactive node cannot match itself, but its children are still visited. Each node must
    // have a children entry, since a const json must not be indexed by a missing key.
    for (const auto& n : nodes) {
        const std::string path = parent + "/" + n.value("name", "");
        // The length test has to come before the compare: with a path shorter than the suffix the
        // unsigned subtraction would wrap round to a huge position.
        if (n.value("active", false) && path.size() >= suffix.size() &&
            path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0 && n.contains("rect"))
            return n["rect"];
        // A null from one branch means nothing was found there, and the search goes on with the
        // next sibling.
        if (json r = RectEndingIn(n["children"], suffix, path); !r.is_null()) return r;
    }
    return nullptr;
}

// Looks at the top level of the scene only; an object of that name further down does not count.
bool HasRoot(const json& dump, const std::string& name) {
    for (const auto& root : dump["scene"])
        if (root["name"] == name) return true;
    return false;
}

} // namespace

TEST(TutorialE2e, AFreshPlayerIsTakenThroughOneJobAndThePagesOnceOnly) {
    const std::string dir = e2e::TempDir("tutorial");
    const std::vector<Step> steps = Script();
    std::string script;
    // A dump after each entry lets the whole course be checked once the program has ended, without
    // starting it again for each step.
    for (size_t i = 0; i < steps.size(); ++i)
        script += steps[i].commands + "\ndump " + dir + "/t" + std::to_string(i) + ".json\n";
    auto r = e2e::Run(dir, std::string(kRun) + " --script " + e2e::Script(dir, script + "quit\n"));
    ASSERT_EQ(r.code, 0) << r.log;
    const json first = e2e::ReadJson(dir + "/t0.json");
    ASSERT_EQ(e2e::MissingKeys(first, {"tutorial", "workshop"}), "");
    EXPECT_TRUE(HasRoot(first, "Tutorial"));
    EXPECT_FALSE(first["tutorial"]["done"].get<bool>());

    // Asserts rather than expects, because each step builds on the one before: after the first
    // wrong state the later ones would fail too and hide where it began.
    for (size_t i = 0; i < steps.size(); ++i) {
        const json t = e2e::ReadJson(dir + "/t" + std::to_string(i) + ".json")["tutorial"];
        ASSERT_TRUE(t.is_object()) << "dump " << i;
        ASSERT_EQ(t["mState"], steps[i].state) << "after: " << steps[i].commands << "\n" << t.dump();
        ASSERT_EQ(t["mContinue"], steps[i].awaits) << "at step " << steps[i].state;
    }
    // Where a step asks for a control, the arrow shown points at it.
    int pointed = 0;
    // The last entry is left out since no command follows it.
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        // the step's control is the one whose tap moves the tutorial on (a wrong pick does not)
        size_t j = i + 1;
        while (j + 1 < steps.size() && steps[j].state == steps[i].state) ++j;
        // Example: entry 29 leaves the tutorial at step 34 and entry 30, the wrong wheel, leaves
        // it there too. The loop therefore moves on to entry 31, whose tap on C1_K1_Kolo leads to
        // step 35, and the arrow is measured against that wheel.
        const std::string& next = steps[j].commands;
        // Only entries that begin with a tap on a named control are checked. Pixel taps give no
        // path to look up, and an entry that begins by waiting, such as the one for the
        // end-of-order panel, is passed over as well.
        if (next.rfind("tap ", 0) != 0 || next.rfind("tap-at", 0) == 0) continue;
        const json dump = e2e::ReadJson(dir + "/t" + std::to_string(i) + ".json");
        const json arrow = dump["ui"]["arrow"];
        // Not each of these steps has to show the flat arrow; those without it are passed over,
        // and the count after the loop makes sure enough remain.
        if (!arrow.is_object() || !arrow["active"].get<bool>()) continue;
        // Cuts out what stands between the leading "tap " and the end of the first line: "tap
        // PanelStartOrder/ButtonOk" followed by a frames line gives PanelStartOrder/ButtonOk.
        const std::string target = next.substr(4, next.find('\n') - 4);
        const json rect = RectEndingIn(dump["scene"], target);
        // The search returns null when no active node has this path, so a control that is missing
        // or hidden stops the test here.
        ASSERT_TRUE(rect.is_array()) << target;
        // From where it stands the arrow points (down at 0 degrees, right at 90) onto the control,
        // within a short reach.
        const float x = arrow["at"][0], y = arrow["at"][1], slack = 4.0f;
        // The angle is turned from degrees to radians. At 0 this gives dx 0 and dy 1, which is
        // down because y grows downwards on the screen; at 90 it gives dx 1 and dy 0, to the
        // right.
        const float a = arrow["angle"].get<float>() * 3.14159265f / 180.0f, dx = std::sin(a), dy = std::cos(a);
        bool hits = false;
        // Walks from the arrow's own position in steps of 2 up to 80 and stops at the first point
        // on the control. The slack of 4 on each side makes even a very thin control wider than
        // one step, so it cannot be jumped over.
        for (float t = 0.0f; t <= 80.0f && !hits; t += 2.0f) {
            const float px = x + dx * t, py = y + dy * t;
            // The rectangle holds left, top, width and height in that order.
            hits = px >= rect[0].get<float>() - slack && px <= rect[0].get<float>() + rect[2].get<float>() + slack &&
                   py >= rect[1].get<float>() - slack && py <= rect[1].get<float>() + rect[3].get<float>() + slack;
        }
        EXPECT_TRUE(hits) << "step " << steps[i].state << ": the arrow at " << x << "," << y << " turned "
                          << arrow["angle"] << " misses " << target << " " << rect.dump();
        ++pointed;
    }
    // Without a lower bound the loop could pass by skipping each step, for instance if the arrow
    // were no longer dumped as active.
    EXPECT_GE(pointed, 10);
    // Entry 30 of the table is the tap on the rear wheel.
    const json wrongPick = e2e::ReadJson(dir + "/t30.json");
    // Starts as false, so a panel that is absent from the scene fails the check just like a closed
    // one.
    bool listOpen = false;
    for (const auto& root : wrongPick["scene"])
        for (const auto& panel : root["children"])
            if (panel["name"] == "PanelReplace") listOpen = panel["active"].get<bool>();
    EXPECT_TRUE(listOpen) << "a wrong wheel keeps the replacement list open";

    // The dump of the last entry, after which the tutorial awaits nothing more.
    const json end = e2e::ReadJson(dir + "/t" + std::to_string(steps.size() - 1) + ".json");
    EXPECT_FALSE(end["tutorial"]["mActive"].get<bool>());
    EXPECT_TRUE(end["tutorial"]["done"].get<bool>());
    EXPECT_FALSE(HasRoot(end, "Tutorial"));
    EXPECT_FALSE(HasRoot(end, "TutorialArrow3D"));
    EXPECT_TRUE(end["ui"]["top"]["mTopButton"].get<bool>()) << "the top bar works again";
    const std::string main = e2e::Decode(e2e::ReadFile(dir + "/Main.dat"));
    // The flag that keeps the tutorial from starting again; the run below relies on it.
    EXPECT_NE(main.find("|Tutorial^Main:1^"), std::string::npos) << main;

    // Same folder, so the save just checked is loaded. The wait is 150 frames, the same as in the
    // table's first entry, where a fresh player is already at step 0. A state of -1 here thus
    // means that the tutorial did not start, not that it is still to come.
    r = e2e::Run(dir, std::string(kRun) + " --script " +
                          e2e::Script(dir, "frames 150\ndump " + dir + "/again.json\nquit\n"));
    ASSERT_EQ(r.code, 0) << r.log;
    const json again = e2e::ReadJson(dir + "/again.json");
    EXPECT_FALSE(again["tutorial"]["mActive"].get<bool>());
    EXPECT_EQ(again["tutorial"]["mState"], -1);
    EXPECT_FALSE(HasRoot(again, "Tutorial")) << "the tutorial does not start again";
}

TEST(TutorialE2e, NothingIsSavedBeforeTheEnd) {
    const std::string dir = e2e::TempDir("tutorialquit");
    // The press takes the tutorial from step 0 to step 1, as in the table above, and then the
    // program quits. It has begun but not ended, which is the case where no player save may be
    // left behind.
    auto r = e2e::Run(dir, std::string(kRun) + " --script " +
                               e2e::Script(dir, "frames 150\n" + std::string(kPressBar) + "\nquit\n"));
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_FALSE(std::filesystem::exists(dir + "/Main.dat"));
}

// The wrench-cabinet tutorial points at the wrench to tap: a tap where the arrow points is the one
// the step waits for.
TEST(TutorialE2e, TheWrenchTutorialPointsAtTheWrenchToTap) {
    const std::string dir = e2e::TempDir("tutorialwrench");
    // Both runs start from the same saves.
    auto prepare = [&dir] {
        // Empties the folder completely, since the first run changes the saves it was given. The
        // dumps in it go too, so a result must be read before the next call.
        for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(entry.path());
        // Toolbox is the one tutorial flag at 0, so this tutorial alone is still to be played.
        e2e::WriteFile(dir + "/Main.dat",
                       e2e::Encode("|Main^Cash:20000:50^Level:20^Points:0:0:200^Info:0:0^Native:0:0^Advertising:0^New:0:0:0"
                                   "|Tutorial^Main:1^Toolbox:0^Vulcanization:1^Repair:1^Computer:1^AirConditioning:1^FanBelt:1|X"));
        e2e::WriteFile(dir + "/Career.dat", e2e::Encode("|Licences^L1:1^L2:1^L3:1^L4:1^L5:1^L6:1|Workshop^Toolbox:1|X"));
        e2e::WriteQuietTasks(dir);
        e2e::WriteFile(dir + "/Orders.dat",
                       e2e::Encode("|Order^Type:1:0^Car:0^Color:73:116:176^Client:9^Level:1^Player:40^Cash:1200^Price:0"
                                   "^Costs:0^New:1^Time:237.5^Available:640^Services:P1^Unit:C1P6:10:1:1:1:2"
                                   "^Unit:C1P7:10:1:1:1:2^UnitsDetached|Data^TimeClient:27^TimeAuction:29|X"));
    };
    // Both runs play this same opening. The pixel taps and the drag in it depend on the camera, so
    // they hold only together with the window size, frame time and seed set below; a change to one
    // of these may mean finding the pixels anew.
    const std::string open = "frames 120\ntap /CanvasInterface/PanelTop/ButtonOrders\nframes 30\n"
                             "tap /CanvasInterface/PanelOrders/Items/Viewport/Content/OrderItem\nframes 30\n"
                             "tap PanelStartOrder/ButtonOk\nframes 60\ntap C1_K2_AmorL\nframes 20\n"
                             "tap PanelQuestion/ButtonOk\nframes 40\ntap-at 590 492\nframes 40\n"
                             "tap /C_1/Body/P/C1_P_TlumikA1\nframes 30\ntap PanelLeft/ButtonRemove\nframes 60\n"
                             "drag 400 400 800 400 30\nframes 30\ntap /C_1/Body/P/C1_P_RuraA\nframes 30\n"
                             "tap PanelLeft/ButtonRemove\nframes 30\ntap-at 200 650\nframes 20\ntap-at 200 650\nframes 20\n";
    const std::string run = "--headless --size 1280x720 --dt 0.0166667 --seed 3 --script ";
    prepare();
    auto r = e2e::Run(dir, run + e2e::Script(dir, open + "dump " + dir + "/arrow.json\nquit\n"));
    ASSERT_EQ(r.code, 0) << r.log;
    const json shown = e2e::ReadJson(dir + "/arrow.json");
    // Proves that the opening has reached the step in question; otherwise the arrow read next
    // could belong to another one.
    ASSERT_EQ(shown["tutorial"]["TutorialToolbox"]["mContinue"], "SelectWrench");
    const json arrow = shown["ui"]["arrow"];
    ASSERT_TRUE(arrow["active"].get<bool>());
    // The position is cut to whole pixels before it is put into the tap command of the second run.
    const int x = static_cast<int>(arrow["at"][0].get<float>()), y = static_cast<int>(arrow["at"][1].get<float>());
    EXPECT_TRUE(x > 0 && x < 1280 && y > 0 && y < 720) << x << "," << y;

    // The first run has already taken parts off the bike, so the saves are put back before the
    // opening is played once more.
    prepare();
    // The tap uses the position measured in the first run. It fits because the same saves, seed
    // and commands bring the second run to the same picture.
    r = e2e::Run(dir, run + e2e::Script(dir, open + "tap-at " + std::to_string(x) + " " + std::to_string(y) +
                                                 "\nframes 30\ndump " + dir + "/tapped.json\nquit\n"));
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_EQ(e2e::ReadJson(dir + "/tapped.json")["tutorial"]["TutorialToolbox"]["mState"], 3)
        << "the tap where the arrow points takes the wrench";
}
