// The games service driven from the options pages: refused and accepted sign-ins, the rank page's
// disconnect, connecting again from the settings page, and the automatic sign-in of the next start.
#include "E2eUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nlohmann::json;

std::string WithDir(std::string s, const std::string& dir) {
    for (size_t at; (at = s.find("DIR")) != std::string::npos;) s.replace(at, 3, dir);
    return s;
}

std::vector<std::string> GamesCalls(const json& dump) {
    std::vector<std::string> out;
    for (const auto& c : dump["platform"]["calls"])
        if (c["service"] == "GamesService") out.push_back(c["method"]);
    return out;
}

using Calls = std::vector<std::string>;

const char* kFirstRun = R"(frames 150
tap PanelTop/ButtonOptions
frames 30
signin fail
tap PanelOptions/PanelOptionsMain/Rank
frames 20
tap PanelQuestion/ButtonOk
frames 20
dump DIR/refused.json
signin ok
tap PanelOptions/PanelOptionsMain/Rank
frames 20
tap PanelQuestion/ButtonOk
frames 20
dump DIR/connected.json
tap PanelOptions/PanelOptionsMain/Rank
frames 20
expect PanelOptions/PanelRank active
tap PanelOptions/PanelRank/ButtonLeaderboard
frames 2
tap PanelOptions/PanelRank/ButtonDisconnect
frames 20
tap PanelQuestion/ButtonOk
frames 20
expect PanelOptions/PanelOptionsMain active
dump DIR/disconnected.json
tap PanelOptions/PanelOptionsMain/ButtonGameSettings
frames 20
tap PanelOptions/PanelGameSettings/Media/Rank
frames 20
tap PanelQuestion/ButtonOk
frames 20
dump DIR/again.json
quit
)";

TEST(RankE2e, SignInDisconnectAndTheNextStart) {
    const std::string dir = e2e::TempDir("rank-e2e");
    e2e::WritePlayerSaves(dir, 5000, 30);
    auto r = e2e::Run(dir, "--headless --dt 0.02 --script " + e2e::Script(dir, WithDir(kFirstRun, dir)));
    ASSERT_EQ(r.code, 0) << r.log;

    const json refused = e2e::ReadJson(dir + "/refused.json");
    EXPECT_EQ(refused["prefs"]["connection"], "Disconnected");
    EXPECT_EQ(refused["prefs"]["autoconn"], 1);
    EXPECT_EQ(GamesCalls(refused), Calls{"SignIn"});

    const json connected = e2e::ReadJson(dir + "/connected.json");
    EXPECT_EQ(connected["prefs"]["connection"], "Connected");
    EXPECT_EQ(connected["prefs"]["rank"], true);

    const json disconnected = e2e::ReadJson(dir + "/disconnected.json");
    EXPECT_EQ(disconnected["prefs"]["connection"], "Disconnected");
    EXPECT_EQ(disconnected["prefs"]["autoconn"], 0);
    EXPECT_EQ(disconnected["prefs"]["rank"], false);
    EXPECT_EQ(GamesCalls(disconnected), (Calls{"SignIn", "SignIn", "ShowLeaderboard", "SignOut"}));

    const json again = e2e::ReadJson(dir + "/again.json");
    EXPECT_EQ(again["prefs"]["connection"], "Connected");
    EXPECT_EQ(again["prefs"]["autoconn"], 1);

    // The next start signs in by itself.
    r = e2e::Run(dir, "--headless --dt 0.02 --script " + e2e::Script(dir, WithDir("frames 150\ndump DIR/next.json\nquit\n", dir)));
    ASSERT_EQ(r.code, 0) << r.log;
    const json next = e2e::ReadJson(dir + "/next.json");
    EXPECT_EQ(next["prefs"]["connection"], "Connected");
    EXPECT_EQ(GamesCalls(next), Calls{"SignIn"});
}

// On the phone the bridge object's first frame comes after the automatic sign-in: the buttons stay
// green, the pages and the reports follow the one state, and a refused sign-in shows red everywhere.
TEST(RankE2e, AnAutomaticSignInOnThePhoneStaysConnected) {
    for (const char* answer : {"ok", "fail"}) {
        SCOPED_TRACE(answer);
        const std::string dir = e2e::TempDir("rank-phone");
        e2e::WritePlayerSaves(dir, 5000, 30);
        e2e::WriteFile(dir + "/prefs.json", R"({"autoconn": 1})");
        const bool ok = answer == std::string("ok");
        // Connected, the rank button opens the rank page; else it asks to connect.
        const std::string script = std::string("signin ") + answer + "\nframes 150\ndump DIR/start.json\n"
                                   "tap PanelTop/ButtonOptions\nframes 30\ntap PanelOptions/PanelOptionsMain/Rank\n"
                                   "frames 30\n" + (ok ? "expect PanelOptions/PanelRank active\n"
                                                        : "expect PanelQuestion active\n") + "quit\n";
        auto r = e2e::Run(dir, "--headless --dt 0.02 --platform android --script " +
                                   e2e::Script(dir, WithDir(script, dir)));
        ASSERT_EQ(r.code, 0) << r.log;
        const json start = e2e::ReadJson(dir + "/start.json");
        const char* state = ok ? "Connected" : "Disconnected";
        EXPECT_EQ(start["platform"]["connection"], state);
        EXPECT_EQ(start["platform"]["games"]["shown"], state);
        EXPECT_EQ(start["prefs"]["connection"], state);
    }
}

} // namespace
