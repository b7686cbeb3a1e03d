// A gift paid during a ride, through the real executable: the workshop draws a gift, the ride's
// continue video pays it, and the workshop that reads every file again on the way back still has
// the money and its statistic.
#include <gtest/gtest.h>

#include <string>

#include "E2eUtil.h"

using nlohmann::json;

namespace {

constexpr int kCash = 20000, kCoins = 50;

// A player past the tutorials with one bike in the private collection.
void WriteSaves(const std::string& dir) {
    e2e::WritePlayerSaves(dir, kCash, kCoins);
    e2e::WriteFile(dir + "/prefs.json", R"j({"maxCarsIn": 1, "CarsInGarage": "C_1", "CarsColors": "RGBA(0.8, 0.1, 0.1, 1)",)j"
                                        R"j( "CarsValues": "1000"})j");
}

void Play(const std::string& dir, const std::string& script) {
    auto r = e2e::Run(dir, "--headless --size 1280x720 --dt 0.0166667 --seed 4 --script " +
                               e2e::Script(dir, script + "quit\n"));
    ASSERT_EQ(r.code, 0) << r.log;
}

// Five minutes in the workshop (the gift is drawn), into the garage and the ride, steered to the
// edge lane where the traffic hits.
std::string ToTheRide(const std::string& dir) {
    return "seconds 304\ndump " + dir + "/drawn.json\n"
           "tap PanelTop/ButtonGarage\nframes 20\ntap PanelQuestion/ButtonOk\nframes 60\n"
           "ping 100\ntap RaceButton\nframes 500\ntap Tilt\nframes 5\ntilt 1\nframes 120\ntilt 0\n";
}

TEST(RideGiftE2e, AGiftPaidDuringARideKeepsItsStatisticInTheWorkshop) {
    // The first run finds the frame of the continue offer; each run starts from the same saves.
    const std::string first = e2e::TempDir("ride-gift-probe");
    WriteSaves(first);
    std::string probe = ToTheRide(first);
    constexpr int kStep = 240, kDumps = 60;
    for (int i = 0; i < kDumps; ++i) probe += "frames " + std::to_string(kStep) + "\ndump " + first + "/p" + std::to_string(i) + ".json\n";
    Play(first, probe);
    int frame = -1;
    for (int i = 0; i < kDumps && frame < 0; ++i) {
        const json ride = e2e::ReadJson(first + "/p" + std::to_string(i) + ".json")["ride"];
        if (ride.is_object() && ride["offerOpen"].get<bool>()) frame = (i + 1) * kStep;
    }
    ASSERT_GT(frame, 0) << "no continue offer within the probe";

    // The same seeded run to the offer: the video is watched, the ride ends, back to the workshop.
    const std::string dir = e2e::TempDir("ride-gift");
    WriteSaves(dir);
    Play(dir, ToTheRide(dir) + "frames " + std::to_string(frame) + "\ntap choices/Watch\nframes 2\nad finished\n"
              "frames 20000\ndump " + dir + "/over.json\nframes 400\ntap buttons/Garage\nframes 600\n"
              "dump " + dir + "/main.json\n");
    const json gift = e2e::ReadJson(dir + "/drawn.json")["platform"]["gift"];
    ASSERT_TRUE(gift["showed"].get<bool>()) << gift.dump();
    const bool cash = gift["type"] == "Cash";
    const int count = gift["count"].get<int>();
    const json over = e2e::ReadJson(dir + "/over.json");
    ASSERT_TRUE(over["ride"]["gameOver"].get<bool>());
    const int earnings = over["ride"]["earnings"].get<int>();

    const json main = e2e::ReadJson(dir + "/main.json");
    ASSERT_TRUE(main["ride"].is_null()) << "back in the workshop";
    EXPECT_EQ(main["player"]["mCash"].get<int>(), kCash + earnings + (cash ? count : 0));
    EXPECT_EQ(main["player"]["mCoins"].get<int>(), kCoins + (cash ? 0 : count));
    // The ride's earnings count into no statistic; the gift does.
    EXPECT_EQ(main["statistics"][cash ? "Cash" : "Coins"]["mCount"].get<int>(), count) << main["statistics"].dump();
}

// A job on the lift with a part off goes to the parking for the ride; a save made during the ride
// still writes the part as off.
TEST(RideGiftE2e, ASaveDuringTheRideKeepsTheLiftedBikesDetachedParts) {
    const std::string dir = e2e::TempDir("ride-detached");
    WriteSaves(dir);
    const std::string job =
        "|Order^Type:1:0^Car:0^Color:73:116:176^Client:9^Level:1^Player:40^Cash:1200^Price:0^Costs:0^New:1"
        "^Time:237.5^Available:640^Services:K1^Unit:C1K16:50:2:2:1:2^Unit:C1K17:10:1:1:1:2^UnitsDetached";
    e2e::WriteFile(dir + "/Orders.dat", e2e::Encode(job + "|Data^TimeClient:900^TimeAuction:900|X"));
    Play(dir, "frames 120\ntap /CanvasInterface/PanelTop/ButtonOrders\nframes 30\n"
              "tap /CanvasInterface/PanelOrders/Items/Viewport/Content/OrderItem\nframes 30\n"
              "tap PanelStartOrder/ButtonOk\nframes 60\ntap C1_K2_AmorL\nframes 20\ntap PanelQuestion/ButtonOk\n"
              "frames 40\ntap C1_K1_Szczeki\nframes 30\ntap PanelLeft/ButtonRemove\nframes 20\n"
              "tap PanelAttachDetach/ButtonOk\nframes 40\n"
              "tap PanelTop/ButtonGarage\nframes 20\ntap PanelQuestion/ButtonOk\nframes 60\n"
              "ping none\ntap RaceButton\nframes 400\ndump " + dir + "/ride.json\npause\nframes 5\n");
    ASSERT_TRUE(e2e::ReadJson(dir + "/ride.json")["ride"].is_object()) << "the save came from the ride";
    const std::string orders = e2e::Decode(e2e::ReadFile(dir + "/Orders.dat"));
    const size_t at = orders.find("^Client:9^");
    ASSERT_NE(at, std::string::npos) << orders;
    const std::string saved = orders.substr(at, orders.find('|', at) - at);
    EXPECT_NE(saved.find("^UnitsDetached:C1K16"), std::string::npos) << saved;
}

} // namespace
