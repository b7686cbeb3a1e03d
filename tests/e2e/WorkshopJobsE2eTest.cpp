// Bidding, parking and the lift seen from outside: scripted runs of the real game on a crafted
// jobs file, their dumps and the files they leave.
#include "E2eUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nlohmann::json;

const std::string kLift =
    "|Order^Type:1:1^Car:0^Color:73:116:176^Client:9^Level:1^Player:40^Cash:120^Price:0^Costs:0^New:1^Time:37.5"
    "^Available:640^Services:K1^Unit:C1K16:100:3:2:1:2^Unit:C1K17:10:1:1:1:2^UnitsDetached:C1K16:C1K17";
const std::string kParked =
    "|Order^Type:2:2^Car:1^Color:10:50:100^Client:0^Level:2^Player:8^Cash:300^Price:3000^Costs:2700^New:1^Time:0"
    "^Available:300^Services:R1^Unit:C2R1:20:1:1:1:3^UnitsDetached:C2R1";

std::string Auction(int price) {
    return "|Order^Type:2:0^Car:2^Color:185:0:0^Client:0^Level:2^Player:6^Cash:495^Price:" + std::to_string(price) +
           "^Costs:0^New:0^Time:0^Available:899^Services:S2^Unit:C3S1:0:4:4:0:1^UnitsDetached";
}

class WorkshopJobs : public ::testing::Test {
protected:
    // A player past the tutorial with every licence, and the given jobs.
    void Prepare(const std::string& jobs) {
        e2e::WriteFile(dir + "/Main.dat",
                       e2e::Encode("|Main^Cash:50000:78^Level:20^Points:0:0:200^Info:0:0^Native:0:0^Advertising:0"
                                   "^New:0:0:0|Tutorial^Main:1^Toolbox:1^Vulcanization:1^Repair:1^Computer:1"
                                   "^AirConditioning:1^FanBelt:1|Options^Music:0.35^Sound:0.6^Quality:1|X"));
        e2e::WriteFile(dir + "/Career.dat", e2e::Encode("|Licences^L1:1^L2:1^L3:1^L4:1^L5:1^L6:1|X"));
        e2e::WriteQuietTasks(dir);
        e2e::WriteFile(dir + "/Orders.dat", e2e::Encode(jobs + "|Data^TimeClient:27^TimeAuction:29|X"));
    }
    // Runs the script, then dumps and quits; the dump.
    json Play(const std::string& script, const std::string& name) {
        const std::string out = dir + "/" + name + ".json";
        auto r = e2e::Run(dir, "--headless --size 1280x720 --dt 0.05 --seed 7 --script " +
                                   e2e::Script(dir, "frames 60\n" + script + "dump " + out + "\nquit\n"));
        EXPECT_EQ(r.code, 0) << r.log;
        return e2e::ReadJson(out);
    }
    std::string dir = e2e::TempDir("workshopjobs");
};

TEST_F(WorkshopJobs, AWonAuctionComesOntoTheLiftAndALostOneLeavesTheBoard) {
    // The player bids again whenever outbid (a tap on the bid button every half second) until
    // both rivals are past their maxima, then takes the bike to the lift.
    Prepare(Auction(4560));
    std::string bids;
    for (int i = 0; i < 100; ++i) bids += "tap-at 866 559\nframes 10\n";
    json won = Play("tap ButtonAuctions\nframes 20\ntap AuctionItem\nframes 5\n" + bids +
                        "tap PanelQuestion/ButtonOk\nframes 20\n",
                    "won");
    ASSERT_TRUE(won["jobs"]["workshop"].is_object()) << won["jobs"].dump();
    EXPECT_EQ(won["jobs"]["workshop"]["mType"], "Auction");
    EXPECT_EQ(won["jobs"]["workshop"]["mCar"], "Car_3");
    // Above the lowest maximum a rival can draw (80 % of the price): the rivals were outbid.
    const int paid = won["jobs"]["workshop"]["mCosts"];
    EXPECT_GT(paid, 4560 * 8 / 10);
    EXPECT_EQ(won["player"]["mCash"], 50000 - paid);
    EXPECT_TRUE(won["jobs"]["bidding"].is_null());
    for (const json& job : won["jobs"]["mList"]) EXPECT_NE(job["mPrice"], 4560) << job.dump();

    // Left to the rivals, who outbid each other until the timer runs out.
    Prepare(Auction(4560));
    json lost = Play("tap ButtonAuctions\nframes 20\ntap AuctionItem\nseconds 60\n", "lost");
    EXPECT_TRUE(lost["jobs"]["workshop"].is_null()) << lost["jobs"].dump();
    // New auction jobs may have come meanwhile; the lost one is gone.
    for (const json& job : lost["jobs"]["mList"]) EXPECT_NE(job["mPrice"], 4560) << job.dump();
    EXPECT_TRUE(lost["jobs"]["parking"].empty());
    EXPECT_EQ(lost["player"]["mCash"], 50000);
}

TEST_F(WorkshopJobs, TakingAParkedBikeSwapsItWithTheLiftsAndBothSurviveARestart) {
    Prepare(kLift + kParked);
    json swapped = Play("tap ButtonParking\nframes 20\ntap ParkingItem\nframes 20\ntap PanelQuestion/ButtonOk\nframes 30\n",
                        "swapped");
    const json& jobs = swapped["jobs"];
    ASSERT_TRUE(jobs["workshop"].is_object()) << jobs.dump();
    EXPECT_EQ(jobs["workshop"]["mCar"], "Car_2");
    EXPECT_EQ(jobs["workshop"]["mStatus"], "Workshop");
    ASSERT_EQ(jobs["parking"].size(), 1u);
    EXPECT_EQ(jobs["parking"][0]["mCar"], "C_1");
    EXPECT_EQ(jobs["parking"][0]["mStatus"], "Parking");
    // The parked bike keeps its detached parts.
    EXPECT_EQ(jobs["parking"][0]["mUnitsDetachedCode"], json({"C1K16", "C1K17"}));

    json again = Play("", "again");
    ASSERT_TRUE(again["jobs"]["workshop"].is_object()) << again["jobs"].dump();
    EXPECT_EQ(again["jobs"]["workshop"]["mCar"], "Car_2");
    EXPECT_EQ(again["jobs"]["workshop"]["mCosts"], 2700);
    ASSERT_EQ(again["jobs"]["parking"].size(), 1u);
    EXPECT_EQ(again["jobs"]["parking"][0]["mCar"], "C_1");
    EXPECT_EQ(again["jobs"]["parking"][0]["mClient"], 9);
    EXPECT_EQ(again["jobs"]["parking"][0]["mUnitsDetachedCode"], json({"C1K16", "C1K17"}));
}

}  // namespace
