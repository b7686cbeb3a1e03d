// Nothing is drawn over a control the player must use: the modal panels and the tutorial steps,
// checked from the element rectangles of the real game's dumps (the layout needs no pictures), in
// the order the interface draws them (a later element lies above every earlier one).
#include "E2eUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// One entry of the interface tree laid out flat, parents before children, so a higher index is
// drawn later. The subtree of entry i is the range from i up to but excluding its end: a root with
// children A (which has one child) and B gets the ends 4, 3, 3, 4.
struct Element {
    std::string path;
    json node;
    size_t end = 0; // one past its last descendant
};

// An inactive node is left out with its whole subtree. An active one must have "children", since
// reading a missing key of a const json is not allowed.
void Flatten(const json& node, const std::string& parent, std::vector<Element>& out) {
    if (!node.value("active", false)) return;
    // The index is kept rather than a reference, because the recursive calls push into the same
    // vector and may move its elements.
    const size_t at = out.size();
    const std::string path = parent + "/" + node.value("name", "");
    out.push_back({path, node, 0});
    for (const auto& c : node["children"]) Flatten(c, path, out);
    out[at].end = out.size();
}

bool Has(const json& node, const char* component) {
    for (const auto& c : node["components"])
        if (c == component) return true;
    return false;
}

// Something visible: a picture, or a text with letters.
bool Draws(const json& n) {
    // Without a rectangle, or with a side under half a unit, an element cannot hide anything.
    if (!n.contains("rect") || n["rect"][2].get<float>() < 0.5f || n["rect"][3].get<float>() < 0.5f) return false;
    // For an element with a Text component the text alone decides, even if it has a picture
    // component too.
    if (Has(n, "Text")) return !n.value("text", "").empty();
    return Has(n, "Image") || Has(n, "SlicedImage") || Has(n, "RawImage");
}

// The shared area must be more than one unit wide and high, so panels that merely touch do not
// count. With a = [0, 0, 10, 10], a b of the same size at x = 9 shares exactly 1 and passes as
// clear, while at x = 8 it shares 2 and overlaps.
bool Overlap(const json& a, const json& b) {
    const float slack = 1.0f;
    const float ax = a[0], ay = a[1], aw = a[2], ah = a[3], bx = b[0], by = b[1], bw = b[2], bh = b[3];
    return std::min(ax + aw, bx + bw) - std::max(ax, bx) > slack && std::min(ay + ah, by + bh) - std::max(ay, by) > slack;
}

// The active part of CanvasInterface in drawing order. Every path starts with /CanvasInterface,
// and the pointers from Find point into `all`, so they are valid only as long as this object is.
struct Interface {
    std::vector<Element> all;
    explicit Interface(const json& dump) {
        for (const auto& root : dump["scene"])
            if (root.value("name", "") == "CanvasInterface") Flatten(root, "", all);
    }
    // Returns the first element in drawing order whose path ends in the suffix. The match is on
    // characters, not whole names, so "Ok" would also find "ButtonOk"; a longer path makes it
    // definite.
    const Element* Find(const std::string& suffix) const {
        for (const auto& e : all)
            if (e.path.size() >= suffix.size() && e.path.compare(e.path.size() - suffix.size(), suffix.size(), suffix) == 0)
                return &e;
        return nullptr;
    }
    // The buttons of the top-most panel open above the last raycast block: what the player answers.
    std::vector<std::string> Required() const {
        if (all.empty()) return {};
        // With no active block, this start lies past the end, the loop below does not run and the
        // result is empty.
        size_t from = all.size();
        // The children come in drawing order, so the last active block overwrites the earlier
        // ones. Starting at its end skips the block's own subtree.
        for (const auto& top : all[0].node["children"]) {
            const std::string name = top.value("name", "");
            if (top.value("active", false) && (name == "RaycastBlock" || name == "RaycastBlockPanel"))
                if (const Element* e = Find("/CanvasInterface/" + name)) from = e->end;
        }
        std::vector<std::string> out;
        // Stepping by `end` jumps from one direct child of the canvas to the next. An element's
        // end is always above its own index, so the loop moves forward.
        for (size_t i = from; i < all.size(); i = all[i].end) {
            std::vector<std::string> buttons;
            for (size_t k = i; k < all[i].end; ++k)
                if (Has(all[k].node, "Button")) buttons.push_back(all[k].path);
            // Replaced, not appended: a later panel with buttons lies on top, and panels without
            // buttons leave the earlier answer in place.
            if (!buttons.empty()) out = buttons;
        }
        return out;
    }
    // What is drawn over the control: every later element but its own children.
    std::vector<std::string> Covering(const std::string& control) const {
        // The placeholder makes the list non-empty, so a control that is hidden or missing fails
        // the check just like a covered one.
        const Element* c = Find(control);
        if (!c) return {"(not shown)"};
        std::vector<std::string> out;
        // Ancestors and earlier siblings have lower indexes and lie beneath, so starting past the
        // control's subtree leaves just what is drawn above it.
        for (size_t i = c->end; i < all.size(); ++i)
            if (Draws(all[i].node) && Overlap(c->node["rect"], all[i].node["rect"])) out.push_back(all[i].path);
        return out;
    }
};

// Checks a dump: the top-most panels' buttons and `also` are shown and nothing lies over them.
void ExpectUncovered(const json& dump, const std::string& what, const std::vector<std::string>& also = {},
                     bool needsPanel = true) {
    SCOPED_TRACE(what);
    // Leaves only this function on failure, so Play still checks the remaining shots.
    ASSERT_TRUE(dump.is_object());
    const Interface ui(dump);
    std::vector<std::string> required = ui.Required();
    // Without this check, an empty list of buttons would pass unnoticed. The tyre tutorial turns
    // it off and names its controls through `also`.
    if (needsPanel) {
        EXPECT_FALSE(required.empty()) << "no panel open";
    }
    required.insert(required.end(), also.begin(), also.end());
    for (const std::string& control : required) {
        const auto over = ui.Covering(control);
        // The message is built only on failure, when the list has at least one entry, so front()
        // is valid.
        EXPECT_TRUE(over.empty()) << control << " lies under " << over.front();
    }
}

// Each of these job texts opens its own |Order section, so they can be joined, as TheParking does
// with kLift and kParked; Prepare adds the closing |Data section.
const std::string kBoard =
    "|Order^Type:1:0^Car:0^Color:73:116:176^Client:9^Level:1^Player:40^Cash:1200^Price:0^Costs:0^New:1"
    "^Time:237.5^Available:640^Services:K1^Unit:C1K16:50:2:2:1:2^Unit:C1K17:10:1:1:1:2^Unit:C1S2:0:4:4:1:1"
    "^UnitsDetached";
const std::string kAuction =
    "|Order^Type:2:0^Car:2^Color:185:0:0^Client:0^Level:2^Player:6^Cash:495^Price:4560^Costs:0^New:0^Time:0"
    "^Available:900^Services:S2^Unit:C3S1:0:4:4:0:1^UnitsDetached";
// On the lift, only its carburettor missing (e2e::kToTheSettlement finishes it), and one parked bike.
const std::string kLift =
    "|Order^Type:1:1^Car:0^Color:73:116:176^Client:9^Level:1^Player:40^Cash:1200^Price:0^Costs:0^New:1"
    "^Time:237.5^Available:640^Services:K1^Unit:C1S2:0:4:4:1:1^UnitsDetached";
const std::string kParked =
    "|Order^Type:2:2^Car:1^Color:10:50:100^Client:0^Level:2^Player:8^Cash:300^Price:3000^Costs:2700^New:1^Time:0"
    "^Available:300^Services:R1^Unit:C2R1:20:1:1:1:3^UnitsDetached:C2R1";

// The tag names both the dump file and the trace, so it must be unique within one Play call or a
// later dump would replace an earlier one. The steps need no final newline, since Play adds it.
struct Shot {
    std::string tag, steps;
    std::vector<std::string> also;
};

// The parameter is the screen size, passed on as --size. Prepare has to come before Play, because
// it writes the saves into the directory that the run is given.
class OverlapE2e : public ::testing::TestWithParam<const char*> {
protected:
    // `info` "Info:1:0" brings a level-up pop-up waiting in the save.
    void Prepare(const std::string& tutorials, const std::string& jobs, const std::string& info = "Info:0:0") {
        e2e::WriteFile(dir + "/Main.dat",
                       e2e::Encode("|Main^Cash:20000:50^Level:20^Points:0:0:200^" + info + "^Native:0:0^Advertising:1"
                                   "^New:0:0:0|Tutorial^Main:1^" + tutorials + "|Options^Music:0.35^Sound:0.6^Quality:1|X"));
        e2e::WriteFile(dir + "/Career.dat",
                       e2e::Encode("|Licences^L1:1^L2:1^L3:1^L4:1^L5:1^L6:1|Workshop^Main:1^Toolbox:1^Vulcanization:1|X"));
        e2e::WriteQuietTasks(dir);
        e2e::WriteFile(dir + "/Orders.dat", e2e::Encode(jobs + "|Data^TimeClient:27^TimeAuction:29|X"));
    }
    // One run through the shots; each is dumped after its steps and checked.
    void Play(const std::vector<Shot>& shots, bool needsPanel = true) {
        // All shots go into one script and one process, so each continues from the state the
        // previous one left. The dumps are read only after the run has ended with code 0.
        std::string script = "frames 120\n";
        for (const Shot& s : shots) script += s.steps + "\ndump " + dir + "/" + s.tag + ".json\n";
        auto r = e2e::Run(dir, std::string("--headless --dt 0.02 --seed 4 --size ") + GetParam() + " --script " +
                                   e2e::Script(dir, script + "quit\n"));
        ASSERT_EQ(r.code, 0) << r.log;
        for (const Shot& s : shots) ExpectUncovered(e2e::ReadJson(dir + "/" + s.tag + ".json"), s.tag, s.also, needsPanel);
    }
    std::string dir = e2e::TempDir("overlap");
};

const char* const kDone = "Toolbox:1^Vulcanization:1^Repair:1^Computer:1^AirConditioning:1^FanBelt:1";

// The order of the shots matters: each taps something that the shot before it opened, from the job
// list to the question about coins.
TEST_P(OverlapE2e, AJobsPanelsFromTheBoardToTheCoinQuestion) {
    Prepare(kDone, kBoard);
    Play({
        {"board", "tap /CanvasInterface/PanelTop/ButtonOrders\nframes 30", {}},
        {"start", "tap /CanvasInterface/PanelOrders/Items/Viewport/Content/OrderItem\nframes 30", {}},
        {"card", "tap PanelStartOrder/ButtonOk\nframes 60\ntap C1_K2_AmorL\nframes 20\ntap PanelQuestion/ButtonOk\n"
                 "frames 40\ntap PanelTop/ButtonService\nframes 30", {}},
        {"chooser", "tap PanelBottom/ButtonBack\nframes 30\ntap PanelRight/ButtonDetached\nframes 30\n"
                    "tap PanelDetached/Items/Viewport/Content/C1_S_Gaznik\nframes 30", {}},
        {"coins", "tap PanelMissingChoose/ButtonCoins\nframes 30", {}},
    });
}

TEST_P(OverlapE2e, TheOptionsPages) {
    Prepare(kDone, kBoard);
    Play({
        {"options", "tap PanelTop/ButtonOptions\nframes 40", {}},
        {"settings", "tap PanelOptions/PanelOptionsMain/ButtonGameSettings\nframes 40", {}},
        {"more", "tap PanelBottom/ButtonBack\nframes 30\ntap PanelOptions/PanelOptionsMain/ButtonMoreGames\nframes 40", {}},
    });
}

TEST_P(OverlapE2e, TheBiddingPanel) {
    Prepare(kDone, kAuction);
    Play({{"bidding", "tap ButtonAuctions\nframes 20\ntap AuctionItem\nframes 20", {}}});
}

// The first shot taps nothing, since the pop-up comes from the save; the second has to close it
// before it can open the tasks.
TEST_P(OverlapE2e, TheLevelUpAndTasksPanels) {
    Prepare(kDone, kBoard, "Info:1:0");
    Play({
        {"level", "expect PanelLevel active", {}},
        {"tasks", "tap PanelLevel/ButtonOk\nframes 40\ntap PanelTop/ButtonTasks\nframes 40\nexpect PanelTasks active", {}},
    });
}

TEST_P(OverlapE2e, TheParking) {
    Prepare(kDone, kLift + kParked);
    Play({{"parking", "tap ButtonParking\nframes 30\nexpect PanelParking active", {}}});
}

// The expect step is joined straight on, so kToTheSettlement has to end its last line itself.
TEST_P(OverlapE2e, TheSettlement) {
    Prepare(kDone, kLift);
    Play({{"settlement", std::string(e2e::kToTheSettlement) + "expect PanelEndOrder active", {}}});
}

// The tyre tutorial from the open game to its pressure step: the box never covers the gauge's
// plus and minus, which that step asks for.
TEST_P(OverlapE2e, TheTyreTutorialLeavesTheGaugeFree) {
    // Differs from kDone only in Vulcanization:0, which leaves this one tutorial still to be
    // played.
    Prepare("Toolbox:1^Vulcanization:0^Repair:1^Computer:1^AirConditioning:1^FanBelt:1", kBoard);
    const std::string open =
        "tap /CanvasInterface/PanelTop/ButtonOrders\nframes 30\n"
        "tap /CanvasInterface/PanelOrders/Items/Viewport/Content/OrderItem\nframes 30\n"
        "tap PanelStartOrder/ButtonOk\nframes 60\ntap C1_K2_AmorL\nframes 20\ntap PanelQuestion/ButtonOk\nframes 40\n"
        "tap C1_K1_Szczeki\nframes 30\ntap PanelLeft/ButtonRemove\nframes 20\ntap PanelAttachDetach/ButtonOk\n"
        "frames 40\ntap PanelRight/ButtonDetached\nframes 30\n"
        "tap PanelDetached/Items/Viewport/Content/C1_K1_Kolo\nframes 90\ntap PanelDetached/Repair\nframes 40";
    // The wheel sits in the middle of the screen, a little above half its height.
    const std::string size = GetParam();
    // stoi stops at the x, so "1280x720" gives 1280, and the text after the x gives 720.
    const int w = std::stoi(size), h = std::stoi(size.substr(size.find('x') + 1));
    // The centre height and the radius scale with the screen height, in whole numbers: 2048x1536
    // gives the centre 1024, 729 and the radius 320. The sign of `turns` sets the direction; the
    // off shot makes 0.5 + 0.7 turns and the pressure shot goes 1.2 the other way.
    auto turn = [&](float turns, int frames) {
        return "circle " + std::to_string(w / 2) + " " + std::to_string(h * 342 / 720) + " " +
               std::to_string(150 * h / 720) + " " + std::to_string(turns) + " " + std::to_string(frames) + "\n";
    };
    // A point at the lower left, 182, 648 at 1280x720; each later shot starts by tapping it.
    const std::string floor = "tap-at " + std::to_string(w / 7) + " " + std::to_string(h * 9 / 10) + "\nframes 20\n";
    const std::vector<std::string> gauge = {"PanelVulcanizationAir/ButtonPlus", "PanelVulcanizationAir/ButtonMinus"};
    Play({{"open", open, {}},
          {"off", floor + turn(0.5f, 40) + turn(0.7f, 50) + "frames 70", {}},
          {"pressure", floor + turn(-1.2f, 90) + "frames 30", gauge},
          {"pumping", floor, gauge}},
         false);
    // Shows that the gauge was checked during the intended step, since its buttons being free at
    // another step would prove nothing about this one.
    const json pressure = e2e::ReadJson(dir + "/pressure.json");
    EXPECT_EQ(pressure["tutorial"]["TutorialVulcanization"]["mState"], 4) << "the pressure step";
}

// The index names the cases s0 to s2; the shapes are 16:9, 20:9 and 4:3.
INSTANTIATE_TEST_SUITE_P(Shapes, OverlapE2e, ::testing::Values("1280x720", "2400x1080", "2048x1536"),
                         [](const auto& info) { return std::string("s") + std::to_string(info.index); });

} // namespace
