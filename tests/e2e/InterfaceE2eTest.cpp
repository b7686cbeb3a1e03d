// The interface seen from outside: scripted runs of the real game, the "ui" and "scene" sections of
// their dumps, and offscreen pictures.
#include "E2eUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace {

using nlohmann::json;

// Past the first-run tutorial, which would lock the top bar.
const char* kMain = "|Tutorial^Main:1|X";

// Writes nothing but the tutorial state. A test that needs jobs, licences or money writes its own
// files instead.
std::string NewDir(const std::string& tag) {
    const std::string dir = e2e::TempDir(tag);
    e2e::WriteFile(dir + "/Main.dat", e2e::Encode(kMain));
    return dir;
}

// The node of the scene section at "/Root/Child/...", or nullptr.
const json* Node(const json& scene, const std::string& path) {
    // Goes down one level per path part, starting behind the leading slash. For "/A/B" the first
    // round takes "A" from positions 1 to 2 and moves into its children; the second takes "B" up
    // to the end, and the position then passes the length and ends the loop. The result points
    // into the scene passed in.
    const json* level = &scene;
    const json* node = nullptr;
    size_t pos = 1;
    while (pos <= path.size()) {
        // For the last part find returns npos, the largest value there is, and min cuts it down to
        // the path's length.
        const size_t end = std::min(path.find('/', pos), path.size());
        const std::string name = path.substr(pos, end - pos);
        node = nullptr;
        // The loop does not stop at a hit, so of several siblings with the same name the last one
        // counts.
        if (level->is_array())
            for (const auto& n : *level)
                if (n.is_object() && n.value("name", "") == name) node = &n;
        // A node without children can be the answer only if no path part is left; with parts
        // remaining the path leads nowhere.
        if (!node || !node->contains("children")) return end == path.size() ? node : nullptr;
        level = &node->at("children");
        pos = end + 1;
    }
    return node;
}

// An entry that is no string keeps its place as "<null>", so it shows up as a difference instead
// of shortening the list. A value that is no array gives an empty list.
std::vector<std::string> Names(const json& list) {
    std::vector<std::string> out;
    if (list.is_array())
        for (const auto& n : list) out.push_back(n.is_string() ? n.get<std::string>() : "<null>");
    return out;
}

// Turns null into the empty name that UiState uses for no panel.
std::string NameOr(const json& v) { return v.is_string() ? v.get<std::string>() : ""; }

// What the interface holds after a step. Empty names mean no panel; objects are checked by their
// own active flag, below "/CanvasInterface".
struct UiState {
    std::vector<std::string> modal;   // Panel::mShowed, in order
    std::vector<std::string> hiding;  // listed panels whose hide animation runs
    std::set<std::string> pages;      // PanelMain::mShowed
    // The top page opened last. It outlives the page: after closing, it is still set while pages
    // and child are empty.
    std::string selected;
    std::string child;
    bool block = false;
    // Compared even when the blocker is off, so the default also demands that the alpha is back at
    // 0.6 once a question has gone.
    float dim = 0.6f;
    bool pageBlock = false;
    // Paths without the leading "/CanvasInterface/", which ExpectState puts in front. Objects in
    // neither list are not checked.
    std::vector<std::string> on;
    std::vector<std::string> off;

    // The setters return the object itself, so states can be chained and derived from a copy of
    // another one, as in UiState(question).Hiding(...). Each call replaces the earlier value: a
    // new On list has to repeat the entries of the old one that still matter.
    UiState& Modal(std::vector<std::string> v) { return modal = std::move(v), *this; }
    UiState& Hiding(std::vector<std::string> v) { return hiding = std::move(v), *this; }
    UiState& Pages(std::set<std::string> v, std::string top, std::string open) {
        // The page blocker follows from the pages, and pages is assigned first in this chain.
        // Testing the argument v at the end would look at a set already moved from.
        pages = std::move(v), selected = std::move(top), child = std::move(open), pageBlock = !pages.empty();
        return *this;
    }
    // For a page that has closed: the name is set while pages, child and pageBlock keep their
    // values.
    UiState& Selected(std::string top) { return selected = std::move(top), *this; }
    // Sets the blocker and its alpha together. Blocked(0.0f) describes one that still catches taps
    // but no longer darkens the screen.
    UiState& Blocked(float alpha = 0.6f) { return block = true, dim = alpha, *this; }
    UiState& On(std::vector<std::string> v) { return on = std::move(v), *this; }
    UiState& Off(std::vector<std::string> v) { return off = std::move(v), *this; }
};

void ExpectState(const json& dump, const UiState& want, const std::string& step) {
    SCOPED_TRACE(step);
    // The asserts leave this function alone, not the test, so Walk goes on to the next step after
    // a missing dump.
    ASSERT_TRUE(dump.is_object() && dump.contains("ui") && dump.contains("scene")) << "no dump";
    const json& ui = dump["ui"];
    EXPECT_EQ(Names(ui["mShowed"]), want.modal);
    // A panel that is hiding is still in mShowed as well, so the states for a closing panel name
    // it in both lists.
    EXPECT_EQ(Names(ui["hiding"]), want.hiding);
    // The order of the pages does not matter, hence the set. A set swallows duplicates, though:
    // three pages with one listed twice would still compare equal, and only the size of the list,
    // 4 against 3, gives it away.
    const auto pages = Names(ui["pagesShowed"]);
    EXPECT_EQ(std::set<std::string>(pages.begin(), pages.end()), want.pages);
    EXPECT_EQ(pages.size(), want.pages.size()) << "a page listed twice";
    EXPECT_EQ(NameOr(ui["mPanelSelected"]), want.selected);
    EXPECT_EQ(NameOr(ui["mPanelChildSelected"]), want.child);
    EXPECT_TRUE(ui["mActivePanel"].is_null());
    ASSERT_TRUE(ui["mRaycastBlock"].is_object() && ui["mRaycastBlockPanel"].is_object());
    EXPECT_EQ(ui["mRaycastBlock"]["active"], want.block);
    EXPECT_NEAR(ui["mRaycastBlock"]["alpha"].get<float>(), want.dim, 1e-4);
    EXPECT_EQ(ui["mRaycastBlockPanel"]["active"], want.pageBlock);
    // Nothing in these runs locks the top bar; the pages' level-1 unlocks leave it free.
    const json& top = ui["top"];
    ASSERT_TRUE(top.is_object());
    EXPECT_EQ(top["mBlockForce"], 0);
    EXPECT_EQ(top["mTopButton"], true);
    // The seventh button is expected to be off in all of these states; the other six must be free.
    EXPECT_EQ(top["mButton"], json({true, true, true, true, true, true, false}));
    // Runs over both lists with the flag each one demands. The lists are passed as pointers to
    // avoid copying them.
    for (const auto& [list, active] : {std::pair{&want.on, true}, std::pair{&want.off, false}})
        for (const std::string& path : *list) {
            const json* n = Node(dump["scene"], "/CanvasInterface/" + path);
            // The object must exist for the Off list too, so a misspelled path fails instead of
            // passing as inactive.
            ASSERT_NE(n, nullptr) << path;
            EXPECT_EQ((*n)["active"], active) << path;
        }
}

// The commands carry no line break at the end; Walk adds it together with the dump.
struct Step {
    const char* what;
    std::string commands;
    UiState want;
};

// Runs the steps as one script with a dump after each, and checks each dump.
void Walk(const std::string& dir, const std::vector<Step>& steps) {
    std::string script;
    for (size_t i = 0; i < steps.size(); ++i)
        script += steps[i].commands + "\ndump " + dir + "/step" + std::to_string(i) + ".json\n";
    auto r = e2e::Run(dir, "--headless --dt 0.02 --script " + e2e::Script(dir, script));
    // Not an assert: if an expectation inside the script fails, the dumps are still compared and
    // show which step went wrong.
    EXPECT_EQ(r.code, 0) << r.log;
    for (size_t i = 0; i < steps.size(); ++i)
        ExpectState(e2e::ReadJson(dir + "/step" + std::to_string(i) + ".json"), steps[i].want,
                    std::to_string(i) + ": " + steps[i].what);
}

// The two sets differ in the child page only; the top page and the bottom bar belong to both.
const std::set<std::string> kOptionsMain{"PanelOptions", "PanelOptionsMain", "PanelBottom"};
const std::set<std::string> kOptionsSettings{"PanelOptions", "PanelGameSettings", "PanelBottom"};

TEST(InterfaceE2e, QuestionAndMenuPagesLeaveTheListsBlockersAndFlags) {
    const UiState idle = UiState().Off({"PanelQuestion", "RaycastBlock", "RaycastBlockPanel", "PanelOptions", "PanelBottom"});
    const UiState question = UiState().Modal({"PanelQuestion"}).Blocked().On({"PanelQuestion", "RaycastBlock"});
    // An answered question is still listed while its animation runs. The blocker stays active too,
    // but its alpha drops to 0 at once.
    const UiState answering = UiState(question).Hiding({"PanelQuestion"}).Blocked(0.0f);
    // On the main child page the bottom bar offers Back, on a deeper one Home. The two buttons are
    // therefore checked in opposite directions here and in childPage.
    const UiState mainPage = UiState()
                                 .Pages(kOptionsMain, "PanelOptions", "PanelOptionsMain")
                                 .On({"PanelOptions", "PanelOptions/PanelOptionsMain", "PanelBottom",
                                      "PanelBottom/ButtonBack", "RaycastBlockPanel"})
                                 .Off({"PanelOptions/PanelGameSettings", "PanelBottom/ButtonHome", "RaycastBlock"});
    const UiState childPage = UiState()
                                  .Pages(kOptionsSettings, "PanelOptions", "PanelGameSettings")
                                  .On({"PanelOptions", "PanelOptions/PanelGameSettings", "PanelBottom",
                                       "PanelBottom/ButtonHome", "RaycastBlockPanel"})
                                  .Off({"PanelOptions/PanelOptionsMain", "RaycastBlock"});
    // The open top page stays remembered after it closed.
    const UiState closed = UiState().Selected("PanelOptions").Off({"PanelOptions", "PanelOptions/PanelGameSettings",
                                                                   "PanelBottom", "PanelBottom/ButtonHome",
                                                                   "RaycastBlockPanel"});

    const std::string settings = "tap PanelOptions/PanelOptionsMain/ButtonGameSettings\nframes 2";
    // Some steps expect the state of the step before on purpose. Home is one: 2 frames, or 0.04 s,
    // after the tap everything is still listed and active as on the child page, and only the dump
    // 20 frames later shows it closed. The tap on the bar under an open question must change
    // nothing either.
    Walk(NewDir("ui-walk"),
         {
             {"loaded", "frames 120", idle},
             {"garage question",
              "tap PanelTop/ButtonGarage\nframes 2\nexpect-text PanelQuestion/Question \"Go to private garage?\"",
              question},
             {"a tap on the bar lands on the blocker", "tap PanelTop/ButtonOptions\nframes 2", question},
             {"answered no: the dim goes at once, the hide runs", "tap PanelQuestion/ButtonCancel\nframes 1", answering},
             {"hide animation over", "frames 20", idle},
             {"options page opens on its main child page", "tap PanelTop/ButtonOptions\nframes 20", mainPage},
             {"child page", settings, childPage},
             {"Back returns to the main child page", "tap PanelBottom/ButtonBack\nframes 2", mainPage},
             {"child page again", settings, childPage},
             {"Home: the page and the bar animate out", "tap PanelBottom/ButtonHome\nframes 2", childPage},
             {"Home done", "frames 20", closed},
             {"Back on the main child page goes home", "tap PanelTop/ButtonOptions\nframes 20\ntap PanelBottom/ButtonBack\nframes 20",
              closed},
         });
}

// A client job on the board and a job on the lift: accepting the offer asks whether to replace the
// bike, over the closing start dialog.
TEST(InterfaceE2e, TwoModalPanelsStackAndTheBlockerStaysForTheOpenOne) {
    const std::string dir = e2e::TempDir("ui-stack");
    e2e::WriteFile(dir + "/Main.dat",
                   e2e::Encode("|Main^Cash:123456:78^Level:20^Points:0:0:200^Info:0:0^Native:0:0^Advertising:0^New:0:0:0"
                               "|Tutorial^Main:1^Toolbox:1^Vulcanization:1^Repair:1^Computer:1^AirConditioning:1^FanBelt:1"
                               "|Options^Music:0.35^Sound:0.6^Quality:1|X"));
    e2e::WriteFile(dir + "/Career.dat", e2e::Encode("|Licences^L1:1^L2:1^L3:1^L4:1^L5:1^L6:1|X"));
    e2e::WriteQuietTasks(dir);
    // The second number of Type tells the two jobs apart: 1:0 is the offer on the board, 1:1 the
    // job on the lift. Without the one on the lift there would be nothing to replace and no second
    // panel.
    e2e::WriteFile(
        dir + "/Orders.dat",
        e2e::Encode("|Order^Type:1:0^Car:0^Color:33:33:33^Client:7^Level:2^Player:28^Cash:160^Price:0^Costs:0^New:0"
                    "^Time:85^Available:812^Services:K9:P1^Unit:C1K18:20:1:1:0:2^Unit:C1K30:12:1:1:1:2"
                    "^Unit:C1P4:40:2:2:0:0^UnitsDetached"
                    "|Order^Type:1:1^Car:0^Color:73:116:176^Client:9^Level:1^Player:40^Cash:120^Price:0^Costs:0^New:1"
                    "^Time:37.5^Available:640^Services:K1^Unit:C1K16:100:3:2:1:2^Unit:C1K17:10:1:1:1:2"
                    "^UnitsDetached:C1K16:C1K17|Data^TimeClient:27^TimeAuction:29|X"));
    // The orders page has no child page, so the child name is empty, but the page blocker is still
    // expected because the page list is not empty.
    const UiState page = UiState().Pages({"PanelOrders", "PanelBottom"}, "PanelOrders", "").Off({"RaycastBlock"});
    const UiState start =
        UiState(page).Modal({"PanelStartOrder"}).Blocked().On({"PanelStartOrder", "RaycastBlock"}).Off({"PanelQuestion"});
    // The list order matters here: the start dialog was opened first. The empty Off list clears
    // the one copied from start, which says that PanelQuestion is inactive and would contradict
    // the On list.
    const UiState both = UiState(start)
                             .Modal({"PanelStartOrder", "PanelQuestion"})
                             .Hiding({"PanelStartOrder"})
                             .On({"PanelStartOrder", "PanelQuestion", "RaycastBlock"})
                             .Off({});
    // The open question keeps the screen blocked and dimmed after the start dialog has gone.
    const UiState question =
        UiState(page).Modal({"PanelQuestion"}).Blocked().On({"PanelQuestion", "RaycastBlock"}).Off({"PanelStartOrder"});
    const UiState answering = UiState(question).Hiding({"PanelQuestion"}).Blocked(0.0f);
    // Derived from page and not from the question, so the blocker is expected off with its alpha
    // back at 0.6.
    const UiState closed = UiState(page).Off({"PanelStartOrder", "PanelQuestion", "RaycastBlock"});

    const std::string entry = "PanelOrders/Items/Viewport/Content/OrderItem";
    // The dump after accepting is taken 2 frames later, while the start dialog still animates out
    // and both panels are listed. A longer wait would land in the next state, where the question
    // stands alone.
    Walk(dir, {
                  {"order board", "frames 120\ntap PanelTop/ButtonOrders\nframes 20", page},
                  {"start dialog", "tap " + entry + "\nframes 20", start},
                  {"accepted: the replace question over the closing start dialog",
                   "tap PanelStartOrder/ButtonOk\nframes 2\nexpect-text PanelQuestion/Question \"There is already a "
                   "motorcycle in the workshop! Do you want to move it to the parking lot and replace with the "
                   "selected one?\"",
                   both},
                  {"start dialog gone", "frames 20", question},
                  {"answered no", "tap PanelQuestion/ButtonCancel\nframes 1", answering},
                  {"question gone", "frames 20", closed},
              });
}

// The back key asks once per press, over no dialog, and leaves an open question alone.
TEST(InterfaceE2e, BackKeyAsksToQuitOnKeyDownOverNoDialog) {
    const std::string dir = NewDir("ui-back");
    // The question panel is shared, and the dumps are checked for its state but not for its text.
    // These lines, run inside the game, tell the quit question from the garage question.
    const std::string quit = "expect-text PanelQuestion/Question \"Quit Game\"\n";
    const std::string garage = "expect-text PanelQuestion/Question \"Go to private garage?\"\n";
    const std::string script =
        "frames 120\n"
        "key escape\nframes 2\n" + quit + "dump " + dir + "/asked.json\n"
        // A press while the answered question still closes asks nothing, nor does the key held on.
        "tap PanelQuestion/ButtonCancel\nframes 1\nhold escape 0.5\nframes 2\n"
        "dump " + dir + "/held.json\n"
        // Over a menu page it asks.
        "tap PanelTop/ButtonOptions\nframes 20\nkey escape\nframes 2\n" + quit + "dump " + dir + "/page.json\n"
        "tap PanelQuestion/ButtonCancel\nframes 20\ntap PanelBottom/ButtonBack\nframes 20\n"
        // An open question keeps its text and its answers.
        "tap PanelTop/ButtonGarage\nframes 2\nkey escape\nframes 2\nhold escape 0.2\nframes 2\n" + garage +
        "dump " + dir + "/garage.json\n"
        "tap PanelQuestion/ButtonOk\nframes 20\n"
        "expect /CanvasInterface/OBJ active\nexpect /CanvasInterface/Int2 active\n"
        "dump " + dir + "/answered.json\n";
    auto r = e2e::Run(dir, "--headless --dt 0.02 --script " + e2e::Script(dir, script));
    EXPECT_EQ(r.code, 0) << r.log;

    const UiState asked = UiState().Modal({"PanelQuestion"}).Blocked().On({"PanelQuestion", "RaycastBlock"});
    const UiState none = UiState().Off({"PanelQuestion", "RaycastBlock"});
    // On replaces the list copied from asked, so the question and its blocker are named again next
    // to the page.
    const UiState overPage = UiState(asked).Pages(kOptionsMain, "PanelOptions", "PanelOptionsMain").On(
        {"PanelQuestion", "RaycastBlock", "PanelOptions", "RaycastBlockPanel"});
    // The options page is opened halfway through the script and stays remembered. The states
    // dumped after that expect it as selected, while asked and held come earlier and expect no
    // selection.
    const UiState gone = UiState(none).Selected("PanelOptions");
    ExpectState(e2e::ReadJson(dir + "/asked.json"), asked, "asked");
    ExpectState(e2e::ReadJson(dir + "/held.json"), none, "pressed while closing, then held");
    ExpectState(e2e::ReadJson(dir + "/page.json"), overPage, "over a page");
    ExpectState(e2e::ReadJson(dir + "/garage.json"), UiState(asked).Selected("PanelOptions"), "garage question and the key");
    ExpectState(e2e::ReadJson(dir + "/answered.json"), gone, "garage answered yes");

    // A new press asks again, and yes quits: the lines after it never run.
    const std::string dir2 = NewDir("ui-quit");
    auto q = e2e::Run(dir2, "--headless --dt 0.02 --script " +
                                e2e::Script(dir2, "frames 120\nkey escape\nframes 20\n" + quit +
                                                      "tap PanelQuestion/ButtonOk\nframes 5\nexpect /Nothing/Here active\n"));
    // The last script line asks for an object that does not exist and would fail if it were
    // reached. Exit code 0 together with no message about that object shows that the game had quit
    // before.
    EXPECT_EQ(q.code, 0) << q.log;
    EXPECT_EQ(q.log.find("no object at /Nothing/Here"), std::string::npos) << q.log;
}

struct Picture {
    // While this is false the other two fields keep their zeros and say nothing about the picture.
    bool read = false;
    double mean = 0.0;  // 0..255, over every pixel's red, green and blue
    size_t colours = 0; // distinct colours on a 64 x 64 grid
};

Picture Look(const std::string& path) {
    Picture p;
    auto tex = tv::Texture::LoadFile(path);
    // Besides a file that cannot be read this turns away an empty picture, which would lead to a
    // division by zero in the mean.
    if (!tex || tex->width <= 0 || tex->height <= 0) return p;
    p.read = true;
    double sum = 0.0;
    // Pixels take four bytes each. The first three are summed and the fourth is left out; the
    // bound keeps a cut-off last pixel from being read past the end.
    for (size_t i = 0; i + 3 < tex->pixels.size(); i += 4)
        sum += tex->pixels[i] + tex->pixels[i + 1] + tex->pixels[i + 2];
    // Three values per pixel, so an all-white picture gives 255 and an all-black one 0.
    p.mean = sum / (3.0 * tex->width * tex->height);
    std::set<uint32_t> colours;
    // The step is at least 1, so pictures smaller than 64 pixels are read in full and the loop
    // still advances. Whole-number division makes the grid approximate: a height of 720 gives
    // steps of 11 and 66 rows.
    for (int y = 0; y < tex->height; y += std::max(1, tex->height / 64))
        for (int x = 0; x < tex->width; x += std::max(1, tex->width / 64)) {
            // Widened before the multiplication, so the offset into a large picture is not
            // computed in int.
            const uint8_t* px = &tex->pixels[(static_cast<size_t>(y) * tex->width + x) * 4];
            // Packs the three values into one number that the set can compare: 1, 2, 3 becomes
            // 0x010203.
            colours.insert(px[0] << 16 | px[1] << 8 | px[2]);
        }
    p.colours = colours.size();
    return p;
}

TEST(InterfaceE2e, OffscreenTopBarAndTheDimOfAQuestion) {
    // The save holds nothing but the tutorial state, so the cash, coins, level and points expected
    // in the script are the values the game itself starts with.
    const std::string dir = NewDir("ui-shot");
    // A twentieth of a second a frame: loaded after about 50 frames.
    const std::string script = "frames 80\n"
                               "expect-text PanelTop/Cash/Count \"20.000\"\n"
                               "expect-text PanelTop/Coins/Count \"25\"\n"
                               "expect-text PanelTop/Player/Level \"1\"\n"
                               "expect-text PanelTop/Player/Points \"0/50\"\n"
                               "screenshot " + dir + "/plain.png\nframes 2\n"
                               "key escape\nframes 10\nexpect PanelQuestion active\n"
                               "screenshot " + dir + "/question.png\nframes 2\n";
    auto r = e2e::Run(dir, "--offscreen --dt 0.05 --script " + e2e::Script(dir, script));
    ASSERT_EQ(r.code, 0) << r.log;
    const Picture plain = Look(dir + "/plain.png");
    const Picture question = Look(dir + "/question.png");
    // Without both pictures the comparisons below would work on zeros.
    ASSERT_TRUE(plain.read && question.read) << r.log;
    // An evenly coloured picture has one colour on the grid. Asking for 8 makes sure something was
    // drawn before the brightness is compared.
    EXPECT_GE(plain.colours, 8u) << "blank picture";
    EXPECT_GE(question.colours, 8u) << "blank picture";
    // The question has to darken the whole picture by more than a fifth: with a plain mean of 100
    // the second must stay below 80. The margin leaves room for the bright panel itself.
    EXPECT_LT(question.mean, plain.mean * 0.8) << plain.mean << " " << question.mean;
}

} // namespace
