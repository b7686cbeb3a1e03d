// The real game puts a job's bike on the lift: a client job taken from the order board, and each
// model through the developer panel, which parks the bike already on the lift.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "E2eUtil.h"

using nlohmann::json;

namespace {

// The order matters. The developer panel test taps the models in this order, so the number of
// parked bikes it expects follows the index, and Car_6 has to come last. Each string also serves
// as a button name ending, a dump file name and the model expected in the dump.
const char* const kModels[] = {"C_1", "Car_2", "Car_3", "Car_4", "Car_5", "Car_6"};

// With exceptions turned off, text that does not parse gives a discarded value instead of a throw.
// Such a value is not an object, so callers check is_object() before they index into the result.
json ReadJson(const std::string& path) { return json::parse(e2e::ReadFile(path), nullptr, false); }

// The returned pointer refers into the given bike, so the dump it came from must outlive it.
const json* Wheel(const json& bike, const std::string& group) {
    for (const auto& p : bike["parts"]) {
        const std::string name = p.value("name", "");
        // The length test keeps size() - 5 from wrapping below zero on short names. For
        // "C1_K1_Kolo", ten characters long, the comparison starts at 5 and sees exactly "_Kolo".
        if (p.value("group", "") == group && name.size() > 5 && name.compare(name.size() - 5, 5, "_Kolo") == 0) return &p;
    }
    return nullptr;
}

// Upright on the lift plate at the origin, front wheel towards +Z, tyres on the floor.
void ExpectOnTheLift(const json& dump, const std::string& model) {
    SCOPED_TRACE(model);
    const json& bike = dump["workshop"]["bike"];
    // An ASSERT in a void helper leaves only the helper. The calling test carries on with its own
    // checks after a failure here.
    ASSERT_TRUE(bike.is_object()) << "no bike on the lift";
    EXPECT_EQ(bike.value("model", ""), model);
    EXPECT_EQ(dump["jobs"]["workshop"].value("mCar", ""), model);
    const json* front = Wheel(bike, "K1");
    const json* rear = Wheel(bike, "K2");
    ASSERT_TRUE(front && rear) << "no wheels";
    const auto& f = (*front)["position"];
    const auto& r = (*rear)["position"];
    // A bike standing the wrong way round swaps the two signs and fails, and so does one whose
    // wheels both sit near the origin.
    EXPECT_GT(f[2].get<float>(), 0.3f);
    EXPECT_LT(r[2].get<float>(), -0.3f);
    for (const auto* w : {&f, &r}) {
        // Both wheels must lie within 0.05 of the centre line, which rules out a bike that leans
        // or is turned sideways. The height is that of the wheel's position, so it stays well
        // above zero even with the tyre on the floor.
        EXPECT_LT(std::fabs((*w)[0].get<float>()), 0.05f);
        EXPECT_GT((*w)[1].get<float>(), 0.2f);
        EXPECT_LT((*w)[1].get<float>(), 0.45f);
    }
}

TEST(BikesOnTheLift, AnAcceptedClientJobPutsItsBikeOnTheLift) {
    const std::string dir = e2e::TempDir("lift-client");
    e2e::WritePlayerSaves(dir, 20000, 50);
    // The board is dumped before the job is accepted, because the expected model is read from its
    // first entry. The test therefore does not depend on which job the seed produces, only on the
    // tap reaching that first entry.
    const std::string script = "frames 100\n"
                               "tap /CanvasInterface/PanelTop/ButtonOrders\nframes 30\n"
                               "dump " + dir + "/board.json\n"
                               "tap /CanvasInterface/PanelOrders/Items/Viewport/Content/OrderItem\nframes 30\n"
                               "tap /CanvasInterface/PanelStartOrder/ButtonOk\nframes 60\n"
                               "dump " + dir + "/lift.json\n";
    auto r = e2e::Run(dir, "--headless --dt 0.05 --seed 3 --script " + e2e::Script(dir, script));
    ASSERT_EQ(r.code, 0) << r.log;
    const json board = ReadJson(dir + "/board.json");
    const json lift = ReadJson(dir + "/lift.json");
    ASSERT_TRUE(board.is_object() && lift.is_object());
    // Indexing an empty array through a const reference is undefined, so the test must stop here
    // before it reads entry 0.
    ASSERT_FALSE(board["jobs"]["mList"].empty()) << "no job on the board";
    const std::string model = board["jobs"]["mList"][0].value("mCar", "");
    ExpectOnTheLift(lift, model);
    EXPECT_EQ(lift["jobs"]["workshop"].value("mStatus", ""), "Workshop");
    EXPECT_EQ(lift["jobs"]["workshop"].value("mType", ""), "Client");
}

TEST(BikesOnTheLift, TheDeveloperPanelPutsEachModelOnTheLiftAndParksTheLastOne) {
    const std::string dir = e2e::TempDir("lift-models");
    std::string script = "frames 100\nexpect ButtonTestCar active\n";
    // For "C_1" this taps PanelTest/ClientC_1 and dumps to C_1.json. Each dump is taken before the
    // next tap, so it shows the bike just placed together with those moved to the parking so far.
    for (const char* m : kModels)
        script += std::string("tap ButtonTestCar\nframes 20\ntap PanelTest/Client") + m + "\nframes 20\ndump " + dir +
                  "/" + m + ".json\n";
    // The auction bike comes after all six client bikes and pushes Car_6, still on the lift, into
    // the parking as well.
    script += "tap ButtonTestCar\nframes 20\ntap PanelTest/AuctionCar_2\nframes 20\ndump " + dir + "/auction.json\n";
    auto r = e2e::Run(dir, "--headless --editor --dt 0.05 --seed 4 --script " + e2e::Script(dir, script));
    ASSERT_EQ(r.code, 0) << r.log;
    int parked = 0;
    for (const char* m : kModels) {
        const json d = ReadJson(dir + "/" + m + ".json");
        ASSERT_TRUE(d.is_object()) << m;
        ExpectOnTheLift(d, m);
        EXPECT_EQ(d["jobs"]["workshop"].value("mType", ""), "Client") << m;
        // The count is compared before it is increased: C_1 finds 0 bikes parked, Car_2 finds 1,
        // and Car_6 finds 5. The dumps must be read in the order they were made.
        EXPECT_EQ(static_cast<int>(d["jobs"]["parking"].size()), parked++) << m;
        // This test writes no saves, so the level and the cash are values the game sets itself in
        // the developer run.
        EXPECT_EQ(d["player"].value("mLevel", 0), 100);
        EXPECT_EQ(d["player"].value("mCash", 0), 1000000);
    }
    const json a = ReadJson(dir + "/auction.json");
    ASSERT_TRUE(a.is_object());
    ExpectOnTheLift(a, "Car_2");
    EXPECT_EQ(a["jobs"]["workshop"].value("mType", ""), "Auction");
    // The size must hold before entry 5 is read. Car_6 was displaced last, so finding it at the
    // end also shows that parked bikes keep their order of arrival.
    ASSERT_EQ(a["jobs"]["parking"].size(), 6u);
    EXPECT_EQ(a["jobs"]["parking"][5].value("mCar", ""), "Car_6");
}

// F10 opens the engine and chassis groups and hides the lights, on the desktop only.
TEST(BikesOnTheLift, F10ShowsTheMechanicalPartsOnTheDesktop) {
    // Both platforms run the same script with the same seed, so the platform option is the only
    // thing that can change which parts are visible.
    for (const char* platform : {"desktop", "android"}) {
        SCOPED_TRACE(platform);
        const bool desktop = std::string(platform) == "desktop";
        const std::string dir = e2e::TempDir("lift-f10");
        e2e::WritePlayerSaves(dir, 20000, 50);
        const std::string script = "frames 100\n"
                                   "tap /CanvasInterface/PanelTop/ButtonOrders\nframes 30\n"
                                   "tap /CanvasInterface/PanelOrders/Items/Viewport/Content/OrderItem\nframes 30\n"
                                   "tap /CanvasInterface/PanelStartOrder/ButtonOk\nframes 30\n"
                                   "key f10\nframes 5\n"
                                   "dump " + dir + "/dump.json\n";
        auto r = e2e::Run(dir, std::string("--headless --platform ") + platform + " --dt 0.05 --seed 3 --script " +
                                   e2e::Script(dir, script));
        ASSERT_EQ(r.code, 0) << r.log;
        const json d = ReadJson(dir + "/dump.json");
        ASSERT_TRUE(d.is_object() && d["workshop"]["bike"].is_object());
        int engine = 0, lights = 0;
        for (const auto& p : d["workshop"]["bike"]["parts"]) {
            const std::string g = p.value("group", "");
            if (g == "S" || g == "P") {
                ++engine;
                // The fallback is the opposite of the expected value, so a part without a
                // "visible" entry fails. On the desktop a missing entry reads as false while true
                // is expected.
                EXPECT_EQ(p.value("visible", !desktop), desktop) << p["name"];
            } else if (g == "R") {
                ++lights;
                EXPECT_EQ(p.value("visible", desktop), !desktop) << p["name"];
            }
        }
        // Without these two counts, a bike with no parts in these groups would pass, since the
        // loop would have checked nothing.
        EXPECT_GT(engine, 0);
        EXPECT_GT(lights, 0);
    }
}

TEST(BikesOnTheLift, TheDeveloperPanelIsHiddenOutsideTheDeveloperBuild) {
    const std::string dir = e2e::TempDir("lift-release");
    // The check is made by the expect step inside the script, so the exit code is all there is to
    // look at. The run differs from the developer ones by having no --editor option.
    auto r = e2e::Run(dir, "--headless --dt 0.05 --seed 4 --script " +
                               e2e::Script(dir, "frames 100\nexpect ButtonTestCar inactive\n"));
    EXPECT_EQ(r.code, 0) << r.log;
}

}  // namespace
