/*
 * Runs the game headless on prepared saves and checks the platform part of its dump: the
 * connection, the recorded service calls and the gift. Each case first writes its saves into a
 * temporary folder, then runs a script that ends in a dump, and examines the result. The folder
 * object has to live until the dump has been read, because its destructor deletes everything in
 * it.
 */
#include "E2eUtil.h"

#include <gtest/gtest.h>

namespace {

// Removal reports through an error code, because an exception leaving a destructor would end the
// whole test program.
struct Folder {
    std::string path = e2e::TempDir("hub");
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// A player past the tutorials with the games service wanted (`rank`) and adverts on or off.
void WriteSaves(const std::string& dir, bool rank, bool ads) {
    e2e::WritePlayerSaves(dir, 1000, 10);
    std::string main = e2e::Decode(e2e::ReadFile(dir + "/Main.dat"));
    // Fails the test if the expected text is absent, so a changed save layout cannot silently
    // leave a case on the default settings.
    auto put = [&main](const std::string& from, const std::string& to) {
        auto at = main.find(from);
        ASSERT_NE(at, std::string::npos) << main;
        main.replace(at, from.size(), to);
    };
    put("^Native:0:0", std::string("^Native:") + (rank ? "1" : "0") + ":0");
    put("^Advertising:0", std::string("^Advertising:") + (ads ? "1" : "0"));
    e2e::WriteFile(dir + "/Main.dat", e2e::Encode(main));
}

// The steps must end in a newline, because the dump command is joined straight on.
nlohmann::json RunAndDump(const std::string& dir, const std::string& args, const std::string& steps) {
    const std::string dump = dir + "/dump.json";
    auto script = e2e::Script(dir, steps + "dump " + dump + "\n");
    auto r = e2e::Run(dir, "--headless --dt 0.02 " + args + " --script " + script);
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
    EXPECT_EQ(r.code, 0) << r.log;
    return e2e::ReadJson(dump)["platform"];
}

int Calls(const nlohmann::json& platform, const std::string& service, const std::string& method) {
    int n = 0;
    if (platform["callsByService"].contains(service))
        for (auto& c : platform["callsByService"][service]) n += c["method"] == method;
    // The comparison adds 1 for each matching call; a service with no entry counts as 0.
    return n;
}

TEST(PlatformHubE2e, StartUpByPlatform) {
    struct Case {
        const char* platform;
        bool rank, ads;
        const char* connection;
        int interstitialInits;
    } cases[] = {
        {"android", true, true, "Connected", 1},
        {"android", false, false, "Disconnected", 0},
        {"desktop", true, true, "Disconnected", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.platform << " rank " << c.rank << " ads " << c.ads);
        Folder f;
        WriteSaves(f.path, c.rank, c.ads);
        auto p = RunAndDump(f.path, std::string("--platform ") + c.platform, "frames 60\n");
        ASSERT_TRUE(p.is_object());
        EXPECT_EQ(p["connection"], c.connection);
        EXPECT_EQ(Calls(p, "Java", "AdInterstitialInit"), c.interstitialInits);
        if (c.interstitialInits) {
            // The desktop identifiers file leaves the ad unit empty.
            EXPECT_EQ(p["callsByService"]["Java"][0]["args"], nlohmann::json::array({""}));
        }
        EXPECT_EQ(p["gift"]["showed"], false);
    }
}

TEST(PlatformHubE2e, AGiftIsOfferedAfterFiveMinutesInTheWorkshop) {
    Folder f;
    WriteSaves(f.path, false, false);
    // Five minutes are 300 seconds, so this leaves 4 to spare.
    auto p = RunAndDump(f.path, "", "seconds 304\n");
    ASSERT_TRUE(p.is_object());
    EXPECT_EQ(p["gift"]["showed"], true);
    const int count = p["gift"]["count"];
    EXPECT_TRUE(p["gift"]["type"] == "Cash" ? (count == 100 || count == 200) : (count == 1 || count == 2)) << p.dump();
}

} // namespace
