// Screen shapes and the graphics quality, seen from outside: offscreen runs of the real game, the
// element rectangles of their dumps and their pictures.
#include "E2eUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// The counters as a new player has them, and at their widest.
const char* const kCountersFirst = "Cash:20000:25^Level:1^Points:0:0:50";
const char* const kCountersWidest = "Cash:1999999999:99999^Level:40^Points:0:99998:99999";

std::string MainFile(int quality, const std::string& counters = kCountersFirst) {
    return "|Main^" + counters + "^Info:0:0^Native:0:0^Advertising:1^New:0:0:0"
           "|Tutorial^Main:1^Toolbox:0^Vulcanization:0^Repair:0^Computer:0^AirConditioning:0^FanBelt:0"
           "|Options^Music:0.2^Sound:0.75^Quality:" +
           std::to_string(quality) + "|X";
}

// A folder of its own for one run, removed with everything in it when the test ends.
struct RunDir {
    std::string path;
    explicit RunDir(const std::string& tag, int quality = 1, const std::string& counters = kCountersFirst)
        : path(e2e::TempDir(tag)) {
        e2e::WriteFile(path + "/Main.dat", e2e::Encode(MainFile(quality, counters)));
    }
    ~RunDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    RunDir(const RunDir&) = delete;
    RunDir& operator=(const RunDir&) = delete;
};

const json* Child(const json& children, const std::string& name) {
    if (!children.is_array()) return nullptr;
    for (const auto& n : children)
        if (n.is_object() && n.value("name", "") == name) return &n;
    return nullptr;
}

struct Box {
    std::string name;
    std::string parent; // empty for the bar's own elements
    bool button = false;
    float x = 0, y = 0, w = 0, h = 0;
    bool Inside(const Box& o) const { return x >= o.x && y >= o.y && x + w <= o.x + o.w && y + h <= o.y + o.h; }
    bool Apart(const Box& o, float slack) const {
        return x + w <= o.x + slack || o.x + o.w <= x + slack || y + h <= o.y + slack || o.y + o.h <= y + slack;
    }
};

// The bar's active elements and the active children of each, with their screen rectangles.
std::vector<Box> TopBarBoxes(const json& top) {
    std::vector<Box> out;
    auto add = [&out](const json& n, const std::string& parent) {
        if (!n.value("active", false) || !n.contains("rect")) return false;
        const auto& rc = n["rect"];
        Box b{parent.empty() ? n["name"].get<std::string>() : parent + "/" + n["name"].get<std::string>(), parent,
              false, rc[0], rc[1], rc[2], rc[3]};
        for (const auto& c : n["components"]) b.button = b.button || c == "Button";
        out.push_back(b);
        return true;
    };
    for (const auto& n : top["children"])
        if (add(n, ""))
            for (const auto& child : n["children"])
                if (child.value("name", "") != "Icon") add(child, n["name"]);
    return out;
}

TEST(ScreenShapeE2e, TopBarElementsNeitherOverlapNorLeaveTheScreen) {
    struct Shape {
        int w, h;
    };
    for (const Shape s : {Shape{1024, 768}, Shape{1280, 800}, Shape{1280, 720}, Shape{2400, 1080}, Shape{2048, 1536}})
    for (const char* counters : {kCountersFirst, kCountersWidest}) {
        const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
        SCOPED_TRACE(size + " " + counters);
        RunDir dir("screen-shape", 1, counters);
        // The widest values need only the layout: no picture.
        const bool picture = std::string(counters) == kCountersFirst;
        const std::string shot = dir.path + "/shot.png";
        auto script = e2e::Script(dir.path, "frames 90\ndump " + dir.path + "/dump.json\n" +
                                                (picture ? "screenshot " + shot + "\n" : std::string()));
        auto r = e2e::Run(dir.path, std::string(picture ? "--offscreen" : "--headless") + " --dt 0.02 --frames 95 --size " +
                                        size + " --script " + script);
        ASSERT_EQ(r.code, 0) << r.log;
        EXPECT_EQ(std::filesystem::exists(shot), picture);
        const json dump = e2e::ReadJson(dir.path + "/dump.json");
        ASSERT_TRUE(dump.is_object());
        const json* canvas = Child(dump["scene"], "CanvasInterface");
        ASSERT_NE(canvas, nullptr);
        const json* top = Child((*canvas)["children"], "PanelTop");
        ASSERT_NE(top, nullptr);
        if (std::string(counters) == kCountersWidest) {
            EXPECT_EQ(e2e::DumpedText(dump, "PanelTop/Player/Level"), "40");
            EXPECT_EQ(e2e::DumpedText(dump, "PanelTop/Player/Points"), "99998/99999");
        }
        const std::vector<Box> boxes = TopBarBoxes(*top);
        ASSERT_GE(boxes.size(), 12u);
        const float slack = 0.5f;
        // Two texts of one counter keep a visible gap (the level never runs into the points).
        const float gap = 6.0f * (*top)["rect"][3].get<float>() / 124.0f; // the bar is 124 units high
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box& a = boxes[i];
            EXPECT_TRUE(a.x >= -slack && a.y >= -slack && a.x + a.w <= s.w + slack && a.y + a.h <= s.h + slack)
                << a.name << " leaves the screen: " << a.x << "," << a.y << " " << a.w << "x" << a.h;
            for (size_t k = i + 1; k < boxes.size(); ++k) {
                const Box& b = boxes[k];
                // A child lies on its own element; an element may be set into a counter (the coins'
                // "+"), never into a button.
                if (a.parent == b.name || b.parent == a.name) continue;
                if (a.parent.empty() && b.parent.empty() && ((b.Inside(a) && !a.button) || (a.Inside(b) && !b.button)))
                    continue;
                EXPECT_TRUE(a.Apart(b, slack)) << a.name << " overlaps " << b.name;
                if (!a.parent.empty() && a.parent == b.parent) {
                    EXPECT_TRUE(a.Apart(b, -gap)) << a.name << " runs into " << b.name;
                }
            }
        }
    }
}

// The picture of frame 120 of a run started with each saved quality.
TEST(ScreenShapeE2e, SavedQualityDrivesTheRendererAtStart) {
    std::vector<std::string> shots;
    for (int q : {0, 1, 2}) {
        RunDir dir("quality", q);
        auto r = e2e::Run(dir.path, "--offscreen --dt 0.02 --frames 120 --size 640x360 --screenshot " + dir.path +
                                        "/shot.png");
        ASSERT_EQ(r.code, 0) << r.log;
        shots.push_back(e2e::ReadFile(dir.path + "/shot.png"));
        ASSERT_FALSE(shots.back().empty());
    }
    EXPECT_NE(shots[0], shots[1]);
    EXPECT_NE(shots[1], shots[2]);
    EXPECT_NE(shots[0], shots[2]);
}

// Two runs from low quality take the same steps, one choosing high and one low on the settings
// page: their pictures after it differ, and the choice is saved.
TEST(ScreenShapeE2e, ChangedQualityTakesEffectWithoutRestart) {
    std::vector<std::string> shots;
    for (const char* button : {"ButtonLow", "ButtonHigh"}) {
        SCOPED_TRACE(button);
        RunDir dir("requality", 0);
        const std::string shot = dir.path + "/shot.png";
        auto script = e2e::Script(dir.path, std::string("frames 100\ntap ButtonOptions\nframes 30\n"
                                                        "tap ButtonGameSettings\nframes 30\ntap ") +
                                                button +
                                                "\nframes 10\ntap PanelBottom/ButtonHome\nframes 40\n"
                                                "screenshot " + shot + "\npause\nframes 2\n");
        auto r = e2e::Run(dir.path, "--offscreen --dt 0.02 --size 640x360 --script " + script);
        ASSERT_EQ(r.code, 0) << r.log;
        shots.push_back(e2e::ReadFile(shot));
        ASSERT_FALSE(shots.back().empty());
        const std::string quality = std::string("Quality:") + (std::string(button) == "ButtonHigh" ? "2" : "0");
        EXPECT_NE(e2e::Decode(e2e::ReadFile(dir.path + "/Main.dat")).find(quality), std::string::npos);
    }
    EXPECT_NE(shots[0], shots[1]);
}

} // namespace
