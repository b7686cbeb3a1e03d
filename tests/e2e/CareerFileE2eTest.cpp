// "Career.dat" seen from outside: the real game reads a crafted file, falls back where it is
// damaged, shows the result in its dump and writes the file back in its layout.
#include "E2eUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using nlohmann::json;

const char* const kMain = "|Main^Cash:90000:700^Level:20^Points:0:0:200^Info:0:0^Native:0:0^Advertising:0^New:0:0:0"
                          "|Tutorial^Main:1^Toolbox:1^Vulcanization:1^Repair:1^Computer:1^AirConditioning:1^FanBelt:1"
                          "|Options^Music:0.35^Sound:0.6^Quality:1|X";

// Runs the game on the saves in `dir` until it quits, with a dump after the loading.
json RunAndDump(const std::string& dir) {
    const std::string script = e2e::Script(dir, "frames 60\ndump " + dir + "/dump.json\nquit\n");
    auto r = e2e::Run(dir, "--headless --dt 0.05 --frames 400 --script " + script);
    EXPECT_EQ(r.code, 0) << r.log;
    return e2e::ReadJson(dir + "/dump.json");
}

json Building(const json& career, int index) { return career["buildings"][static_cast<size_t>(index)]; }

TEST(CareerFileE2e, ADamagedFileStartsWithItsGoodRecordsAndFallsBackForTheRest) {
    const std::string dir = e2e::TempDir("career-damaged");
    e2e::WriteFile(dir + "/Main.dat", e2e::Encode(kMain));
    e2e::WriteFile(dir + "/prefs.json", R"({"maxCarsIn": 9})");
    // Bad numbers, a value missing, unknown records and groups; no "Tools" group at all.
    const std::string damaged = e2e::Encode(
        "|Licences^L2:1^Bogus:1|Workshop^Main:7^Toolbox:abc|W1^Set:0:2:9|Strange^A:1"
        "|W2^Bought:1^Doors:1:1^Floors:1:x:1^Spare|X");
    e2e::WriteFile(dir + "/Career.dat", damaged);

    const json dump = RunAndDump(dir);
    ASSERT_TRUE(dump.contains("career")) << dump.dump();
    const json career = dump["career"];
    EXPECT_EQ(career["licences"]["owned"], json::array({"L1", "L2"}));
    EXPECT_EQ(career["mWorkshopSet"], 1);
    EXPECT_EQ(career["tools"]["mToolboxSet"], 1);
    EXPECT_EQ(career["tools"]["mVulcanizationSet"], 1);
    EXPECT_EQ(career["tools"]["owned"], json::array({"T1", "V1"}));
    // The second floor is selected but not owned: the first.
    EXPECT_EQ(Building(career, 0)["selected"],
              json({{"Door", 1}, {"Floor", 1}, {"Wall", 1}, {"Ceiling", 1}, {"Cabinets", 1}, {"Ventilation", 1}}));
    EXPECT_EQ(Building(career, 0)["inUse"], true);
    EXPECT_EQ(Building(career, 1)["mBought"], true);
    EXPECT_EQ(Building(career, 1)["owned"], json::array({"W2E1", "W2E2", "W2E4", "W2E6", "W2E7", "W2E10", "W2E13", "W2E16"}));
    EXPECT_EQ(career["rank"], 28 + 2 * 3);
    EXPECT_EQ(career["mWorkshopBonus"], 28 + 2 * 3);
    EXPECT_EQ(dump["player"]["mCash"], 90000);
    EXPECT_EQ(dump["player"]["mCoins"], 700);

    // One place, one for the second building, one per paid variant.
    EXPECT_EQ(e2e::ReadJson(dir + "/prefs.json")["maxCarsIn"], 4);
    EXPECT_EQ(career["capacity"], 4);
    // The damaged file is kept aside, the good ones are not touched, and the new file is sound.
    EXPECT_EQ(e2e::ReadFile(dir + "/Career.dat.damaged"), damaged);
    for (const char* other : {"Main.dat", "Achievements.dat", "Tasks.dat", "TaskData.dat", "Orders.dat"})
        EXPECT_FALSE(std::filesystem::exists(dir + "/" + other + ".damaged")) << other;
    EXPECT_EQ(e2e::Decode(e2e::ReadFile(dir + "/Career.dat")),
              "|Licences^L1:1^L2:1|Workshop^Main:1^Toolbox:1^Vulcanization:1"
              "|W1^Bought:1^Doors:1:0:0^Floors:1:0:0^Walls:1:0:0^Ceilings:1:0:0^Cabinets:1:0:0^Ventilations:1:0:0"
              "^Set:1:1:1:1:1:1"
              "|W2^Bought:1^Doors:1:1:0^Floors:1:0:1^Walls:1:0:0^Ceilings:1:0:0^Cabinets:1:0:0^Ventilations:1:0:0"
              "^Set:1:1:1:1:1:1"
              "|Tools^T1:1^V1:1|X");
}

TEST(CareerFileE2e, AGoodFileComesBackRunAfterRunInTheSameLayout) {
    const std::string dir = e2e::TempDir("career-good");
    e2e::WriteFile(dir + "/Main.dat", e2e::Encode(kMain));
    e2e::WriteFile(dir + "/prefs.json", R"({"maxCarsIn": 1})");
    const std::string plain =
        "|Licences^L1:1^L3:1^L6:1|Workshop^Main:2^Toolbox:2^Vulcanization:3"
        "|W1^Bought:1^Doors:1:1:0^Floors:1:0:0^Walls:1:0:0^Ceilings:1:0:1^Cabinets:1:0:0^Ventilations:1:0:0"
        "^Set:2:1:1:3:1:1"
        "|W2^Bought:1^Doors:1:0:0^Floors:1:1:1^Walls:1:0:0^Ceilings:1:0:0^Cabinets:1:0:0^Ventilations:1:0:1"
        "^Set:1:3:1:1:1:3"
        "|Tools^T1:1^T2:1^V1:1^V3:1|X";
    e2e::WriteFile(dir + "/Career.dat", e2e::Encode(plain));

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const json career = RunAndDump(dir)["career"];
        EXPECT_EQ(career["licences"]["owned"], json::array({"L1", "L3", "L6"}));
        EXPECT_EQ(career["tools"]["owned"], json::array({"T1", "T2", "V1", "V3"}));
        EXPECT_EQ(career["tools"]["mToolboxSet"], 2);
        EXPECT_EQ(career["tools"]["mVulcanizationSet"], 3);
        EXPECT_EQ(career["mWorkshopSet"], 2);
        EXPECT_EQ(Building(career, 1)["inUse"], true);
        EXPECT_EQ(Building(career, 1)["selected"]["Floor"], 3);
        EXPECT_EQ(Building(career, 0)["selected"]["Ceiling"], 3);
        EXPECT_EQ(career["mWorkshopBonus"], 28 + 5 * 3);
        EXPECT_EQ(e2e::ReadJson(dir + "/prefs.json")["maxCarsIn"], 1 + 1 + 5);
        EXPECT_EQ(e2e::Decode(e2e::ReadFile(dir + "/Career.dat")), plain);
        EXPECT_FALSE(std::filesystem::exists(dir + "/Career.dat.damaged"));
    }
}

} // namespace
