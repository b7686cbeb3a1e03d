// The settings page driven by taps: the volumes and the quality change at once and are read back
// by the next start.
#include "E2eUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nlohmann::json;

// Each replacement is followed by a new search from the start, until no DIR is left. The directory
// name must not contain DIR itself, or the loop would never end.
std::string WithDir(std::string s, const std::string& dir) {
    for (size_t at; (at = s.find("DIR")) != std::string::npos;) s.replace(at, 3, dir);
    return s;
}

// Ends in a newline, so that further steps can be joined straight on.
const char* kOpenSettings = R"(frames 150
tap PanelTop/ButtonOptions
frames 30
tap PanelOptions/PanelOptionsMain/ButtonGameSettings
frames 30
)";

// The screen rectangle [x, y, width, height] of the first scene node named `name`.
json RectOf(const json& node, const std::string& name) {
    // Searches depth first. Null means nothing was found in this branch, so the loop goes on to
    // the next sibling; a node with the right name but no rect also yields null.
    if (node.is_array()) {
        for (const auto& n : node)
            if (json r = RectOf(n, name); !r.is_null()) return r;
        return nullptr;
    }
    if (node.value("name", "") == name) return node.value("rect", json());
    return node.contains("children") ? RectOf(node["children"], name) : json();
}

// Fractions are cut off, so 100.7 becomes 100. The trailing frames let the game run on before the
// next step.
std::string TapAt(float x, float y) {
    return "tap-at " + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)) + "\nframes 2\n";
}

// Three runs share one directory: the first only measures where the sliders are, the second taps
// them, and the third touches no setting and reads the values back. The second run opens the page
// with the same arguments and steps as the first, so the measured rectangles still hold.
TEST(OptionsE2e, VolumesQualityAndControlsChangeAtOnceAndSurviveARestart) {
    const std::string dir = e2e::TempDir("options-e2e");
    e2e::WritePlayerSaves(dir, 5000, 30);
    auto r = e2e::Run(dir, "--headless --dt 0.02 --script " +
                               e2e::Script(dir, WithDir(std::string(kOpenSettings) + "dump DIR/layout.json\nquit\n", dir)));
    ASSERT_EQ(r.code, 0) << r.log;
    const json layout = e2e::ReadJson(dir + "/layout.json")["scene"];
    const json music = RectOf(layout, "SliderMusic"), sound = RectOf(layout, "SliderSounds");
    // The indexing below needs both rectangles. For [100, 200, 300, 20] the music tap would land
    // at 101, 210 and the sound tap at 399, 210, one unit inside the edge so that it still hits
    // the slider.
    ASSERT_TRUE(music.is_array() && sound.is_array());

    // The left end of the music slider, the right end of the sound slider, high quality, tilt.
    const std::string change = std::string(kOpenSettings) +
                               TapAt(music[0].get<float>() + 1, music[1].get<float>() + music[3].get<float>() / 2) +
                               TapAt(sound[0].get<float>() + sound[2].get<float>() - 1,
                                     sound[1].get<float>() + sound[3].get<float>() / 2) +
                               "tap PanelOptions/PanelGameSettings/ButtonHigh\nframes 2\n"
                               "tap PanelOptions/PanelGameSettings/Controls/ButtonTilt\nframes 5\ndump DIR/changed.json\nquit\n";
    r = e2e::Run(dir, "--headless --dt 0.02 --script " + e2e::Script(dir, WithDir(change, dir)));
    ASSERT_EQ(r.code, 0) << r.log;
    const json changed = e2e::ReadJson(dir + "/changed.json")["prefs"];
    // The comparison allows only for float rounding, so a tap one unit inside the edge has to give
    // the full end value.
    EXPECT_FLOAT_EQ(changed["music"].get<float>(), 0.0f);
    EXPECT_FLOAT_EQ(changed["sound"].get<float>(), 1.0f);
    EXPECT_EQ(changed["quality"], 2);
    EXPECT_EQ(changed["controls"], "tilt");

    r = e2e::Run(dir, "--headless --dt 0.02 --script " + e2e::Script(dir, WithDir("frames 150\ndump DIR/next.json\nquit\n", dir)));
    ASSERT_EQ(r.code, 0) << r.log;
    const json next = e2e::ReadJson(dir + "/next.json")["prefs"];
    EXPECT_FLOAT_EQ(next["music"].get<float>(), 0.0f);
    EXPECT_FLOAT_EQ(next["sound"].get<float>(), 1.0f);
    EXPECT_EQ(next["quality"], 2);
    EXPECT_EQ(next["controls"], "tilt");
}

// The language button switches every text of the workshop at once; the next start keeps the choice.
TEST(OptionsE2e, TheLanguageSwitchChangesEveryTextAndIsKept) {
    const std::string dir = e2e::TempDir("options-language");
    e2e::WritePlayerSaves(dir, 5000, 30);
    // The settings page is opened a second time after the switch, because the texts are checked
    // again from the top menu onwards.
    const char* script = R"(frames 150
tap PanelTop/ButtonOptions
frames 30
tap PanelOptions/PanelOptionsMain/ButtonGameSettings
frames 30
expect-text PanelOptions/PanelGameSettings/Language/Text "English"
expect-text PanelOptions/PanelGameSettings/SliderMusic/Info "Music"
tap PanelOptions/PanelGameSettings/Language
frames 200
tap PanelTop/ButtonOptions
frames 30
tap PanelOptions/PanelOptionsMain/ButtonGameSettings
frames 30
expect-text PanelOptions/PanelGameSettings/Language/Text "Polski"
expect-text PanelOptions/PanelGameSettings/SliderMusic/Info "Muzyka"
dump DIR/switched.json
quit
)";
    // The same --language en is passed to the next start, which still expects Polish: the saved
    // choice has to win over the argument.
    auto r = e2e::Run(dir, "--headless --dt 0.02 --language en --script " + e2e::Script(dir, WithDir(script, dir)));
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_EQ(e2e::ReadJson(dir + "/switched.json")["prefs"]["language"], "pl");

    // Dumps nothing and holds no DIR, so it goes to Script unchanged; the exit code is the run's
    // only result the test checks.
    const char* again = R"(frames 150
tap PanelTop/ButtonOptions
frames 30
tap PanelOptions/PanelOptionsMain/ButtonGameSettings
frames 30
expect-text PanelOptions/PanelGameSettings/Graphic/Info "Jakość grafiki"
quit
)";
    r = e2e::Run(dir, "--headless --dt 0.02 --language en --script " + e2e::Script(dir, again));
    EXPECT_EQ(r.code, 0) << r.log;
}

} // namespace
