// The settings page driven by taps: the volumes and the quality change at once and are read back
// by the next start.
#include "E2eUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nlohmann::json;

std::string WithDir(std::string s, const std::string& dir) {
    for (size_t at; (at = s.find("DIR")) != std::string::npos;) s.replace(at, 3, dir);
    return s;
}

// The left end of the music slider, the right end of the sound slider, then high quality.
const char* kChange = R"(frames 150
tap PanelTop/ButtonOptions
frames 30
tap PanelOptions/PanelOptionsMain/ButtonGameSettings
frames 30
tap-at 255 260
frames 2
tap-at 1024 260
frames 2
tap PanelOptions/PanelGameSettings/ButtonHigh
frames 5
dump DIR/changed.json
quit
)";

TEST(OptionsE2e, VolumesAndQualityChangeAtOnceAndSurviveARestart) {
    const std::string dir = e2e::TempDir("options-e2e");
    e2e::WritePlayerSaves(dir, 5000, 30);
    auto r = e2e::Run(dir, "--headless --dt 0.02 --script " + e2e::Script(dir, WithDir(kChange, dir)));
    ASSERT_EQ(r.code, 0) << r.log;
    const json changed = e2e::ReadJson(dir + "/changed.json")["prefs"];
    EXPECT_FLOAT_EQ(changed["music"].get<float>(), 0.0f);
    EXPECT_FLOAT_EQ(changed["sound"].get<float>(), 1.0f);
    EXPECT_EQ(changed["quality"], 2);

    r = e2e::Run(dir, "--headless --dt 0.02 --script " + e2e::Script(dir, WithDir("frames 150\ndump DIR/next.json\nquit\n", dir)));
    ASSERT_EQ(r.code, 0) << r.log;
    const json next = e2e::ReadJson(dir + "/next.json")["prefs"];
    EXPECT_FLOAT_EQ(next["music"].get<float>(), 0.0f);
    EXPECT_FLOAT_EQ(next["sound"].get<float>(), 1.0f);
    EXPECT_EQ(next["quality"], 2);
}

// The language button switches every text of the workshop at once; the next start keeps the choice.
TEST(OptionsE2e, TheLanguageSwitchChangesEveryTextAndIsKept) {
    const std::string dir = e2e::TempDir("options-language");
    e2e::WritePlayerSaves(dir, 5000, 30);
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
    auto r = e2e::Run(dir, "--headless --dt 0.02 --language en --script " + e2e::Script(dir, WithDir(script, dir)));
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_EQ(e2e::ReadJson(dir + "/switched.json")["prefs"]["language"], "pl");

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
