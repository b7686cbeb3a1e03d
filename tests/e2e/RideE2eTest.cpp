// The ride through the real executable: from the workshop's top bar into the garage, a bike picked
// and ridden with tilt and keys into the traffic, the game-over count-up and the way back to the
// workshop with the earnings in the cash; the continue by video; a seeded replay in both run modes;
// rides without steering that end; a long run of rides.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "E2eUtil.h"

using nlohmann::json;

namespace {

constexpr int kCash = 20000;

// A player past the tutorials and all six bikes in the private collection.
void WriteCollection(const std::string& dir) {
    e2e::WritePlayerSaves(dir, kCash, 50);
    e2e::WriteFile(dir + "/prefs.json",
                   R"j({"maxCarsIn": 6, "CarsInGarage": "C_1,Car_2,Car_3,Car_4,Car_5,Car_6",)j"
                   R"j( "CarsColors": "RGBA(0.8, 0.1, 0.1, 1);RGBA(0.1, 0.3, 0.9, 1);RGBA(0.1, 0.7, 0.2, 1);)j"
                   R"j(RGBA(0.9, 0.8, 0.1, 1);RGBA(0.5, 0.1, 0.6, 1);RGBA(0.2, 0.2, 0.2, 1)",)j"
                   R"j( "CarsValues": "1000,2000,3000,4000,5000,6000"})j");
}

// From the workshop into the garage, `bike` steps to the right, and the ride button.
std::string StartRide(int bike, const std::string& ping, const std::string& button = "RaceButton") {
    std::string s = "frames 120\ntap PanelTop/ButtonGarage\nframes 20\ntap PanelQuestion/ButtonOk\nframes 60\n";
    for (int i = 0; i < bike; ++i) s += "tap rightButton\nframes 10\n";
    return s + "ping " + ping + "\ntap " + button + "\nframes 500\n";
}

// Tilt steering to the right-hand edge (same-direction traffic), then a short press of the left key.
std::string Steer(const std::string& dir) {
    return "tap Tilt\nframes 5\ntilt 1\nframes 120\ntilt 0\ndump " + dir + "/tilted.json\n"
           "tap Touch\nframes 5\nhold left 0.1\nframes 5\ndump " + dir + "/keys.json\n";
}

json RideOf(const std::string& dir, const std::string& name) { return e2e::ReadJson(dir + "/" + name + ".json")["ride"]; }

int Earnings(const json& ride) { return ride["earnings"].get<int>(); }

// The run ends with `tail`; the log is checked for script failures.
void Play(const std::string& dir, const std::string& script, const std::string& extra = "") {
    auto r = e2e::Run(dir, "--headless --size 1280x720 --dt 0.0166667 --seed 4 " + extra + " --script " +
                               e2e::Script(dir, script + "quit\n"));
    ASSERT_EQ(r.code, 0) << r.log;
}

// Rides at the edge lane until the bike has taken its hits, then counts up and goes back.
std::string ToGameOverAndBack(const std::string& dir) {
    return "frames 20000\ndump " + dir + "/over.json\nframes 400\ndump " + dir + "/counted.json\n"
           "tap buttons/Garage\nframes 600\ndump " + dir + "/main.json\n";
}

class RideEveryBike : public ::testing::TestWithParam<int> {};

TEST_P(RideEveryBike, RidesIntoTrafficAndPaysTheEarningsIntoTheCash) {
    const int bike = GetParam();
    const std::string dir = e2e::TempDir("ride-bike");
    WriteCollection(dir);
    Play(dir, StartRide(bike, "none") + Steer(dir) + ToGameOverAndBack(dir));

    const json tilted = RideOf(dir, "tilted");
    ASSERT_TRUE(tilted.is_object());
    EXPECT_EQ(tilted["scene"], "Village");
    EXPECT_EQ(tilted["bikeModel"], bike);
    EXPECT_GT(tilted["lane"].get<float>(), 5.0f);
    EXPECT_GT(tilted["distance"].get<float>(), 0.0f);
    EXPECT_GT(tilted["speed"].get<float>(), 0.0f);
    const json keys = RideOf(dir, "keys");
    EXPECT_LT(keys["lane"].get<float>(), tilted["lane"].get<float>());
    EXPECT_GT(keys["distance"].get<float>(), tilted["distance"].get<float>());

    const json over = RideOf(dir, "over");
    ASSERT_TRUE(over.is_object());
    EXPECT_TRUE(over["gameOver"].get<bool>());
    EXPECT_TRUE(over["paid"].get<bool>());
    const int earnings = Earnings(over);
    EXPECT_GT(earnings, 0);
    // The count-up ends at the first multiple of 40 not below the earnings (before truncation).
    const json counted = e2e::ReadJson(dir + "/counted.json");
    const float exact = over["distance"].get<float>() * 200.0f + over["extraCoins"].get<float>();
    EXPECT_EQ(e2e::DumpedText(counted, "coin text"), std::to_string(static_cast<int>(std::ceil(exact / 40.0f)) * 40));
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.2f KM", over["distance"].get<float>());
    EXPECT_EQ(e2e::DumpedText(counted, "game over panel/Distance"), shown);

    const json main = e2e::ReadJson(dir + "/main.json");
    EXPECT_TRUE(main["ride"].is_null());
    EXPECT_EQ(main["player"]["mCash"].get<int>(), kCash + earnings);
}

INSTANTIATE_TEST_SUITE_P(SixBikes, RideEveryBike, ::testing::Range(0, 6));

// Dumps every 240 frames until the end; the first one with the offer open gives its frame.
int FirstOfferFrame(const std::string& dir, const std::string& prefix) {
    std::string s = prefix;
    constexpr int kStep = 240, kDumps = 80;
    for (int i = 0; i < kDumps; ++i) s += "frames " + std::to_string(kStep) + "\ndump " + dir + "/p" + std::to_string(i) + ".json\n";
    Play(dir, s);
    for (int i = 0; i < kDumps; ++i) {
        const json ride = RideOf(dir, "p" + std::to_string(i));
        if (ride.is_object() && ride["offerOpen"].get<bool>()) return (i + 1) * kStep;
        if (ride.is_object() && ride["gameOver"].get<bool>()) break;
    }
    return -1;
}

// The frame at which the seeded ride `prefix` first shows the continue offer (-1 when it never
// does), with the collection written afresh for the replay.
int OfferFrameOf(const std::string& dir, const std::string& prefix) {
    WriteCollection(dir);
    const int frame = FirstOfferFrame(dir, prefix);
    WriteCollection(dir);
    return frame;
}

struct OfferCase {
    const char* answer;
    bool continues;
};

class RideContinue : public ::testing::TestWithParam<OfferCase> {};

TEST_P(RideContinue, OnlyAFinishedVideoContinuesAndOnlyOnce) {
    const OfferCase c = GetParam();
    const std::string dir = e2e::TempDir("ride-offer");
    const std::string prefix = StartRide(0, "100") + Steer(dir);
    const int frame = OfferFrameOf(dir, prefix);
    ASSERT_GT(frame, 0) << "no continue offer within the probe";
    // The same seeded ride again, to the offer, then the answer.
    Play(dir, prefix + "frames " + std::to_string(frame) + "\ndump " + dir + "/offer.json\n"
              "tap choices/Watch\nframes 2\nad " + c.answer + "\nframes 240\ndump " + dir + "/after.json\n" +
              ToGameOverAndBack(dir));
    const json offer = RideOf(dir, "offer");
    EXPECT_TRUE(offer["offerOpen"].get<bool>());
    const float atOffer = offer["distance"].get<float>();
    const json after = RideOf(dir, "after");
    EXPECT_TRUE(after["didShowAd"].get<bool>());
    EXPECT_FALSE(after["offerOpen"].get<bool>());
    if (c.continues) {
        EXPECT_FALSE(after["crash"].get<bool>());
        EXPECT_FALSE(after["gameOver"].get<bool>());
        EXPECT_EQ(after["hits"], 0);
        EXPECT_GT(after["distance"].get<float>(), atOffer);
    } else {
        EXPECT_TRUE(after["crash"].get<bool>() || after["gameOver"].get<bool>());
    }
    // Whatever the answer, the ride ends later without a second offer, and pays once.
    const json over = RideOf(dir, "over");
    EXPECT_TRUE(over["gameOver"].get<bool>());
    EXPECT_FALSE(over["offerOpen"].get<bool>());
    const json main = e2e::ReadJson(dir + "/main.json");
    EXPECT_EQ(main["player"]["mCash"].get<int>(), kCash + Earnings(over));
}

INSTANTIATE_TEST_SUITE_P(Answers, RideContinue,
                         ::testing::Values(OfferCase{"finished", true}, OfferCase{"skipped", false},
                                           OfferCase{"failed", false}),
                         [](const auto& info) { return std::string(info.param.answer); });

// "Watch" with no answer from the ad network: the ride does not freeze; Skip ends the offer at
// once, and without it the wait runs out and reads as "failed".
TEST(Ride, AWatchedVideoThatNeverAnswersDoesNotFreezeTheRide) {
    for (const bool skip : {true, false}) {
        SCOPED_TRACE(skip ? "skip" : "wait");
        const std::string dir = e2e::TempDir("ride-noanswer");
        const std::string prefix = StartRide(0, "100") + Steer(dir);
        const int frame = OfferFrameOf(dir, prefix);
        ASSERT_GT(frame, 0) << "no continue offer within the probe";
        Play(dir, prefix + "frames " + std::to_string(frame) + "\ntap choices/Watch\nframes 120\ndump " + dir +
                      "/waiting.json\n" + (skip ? "tap choices/Skip\nframes 200\n" : "frames 4000\n") + "dump " + dir +
                      "/after.json\nframes 400\ndump " + dir + "/over.json\n");
        const json waiting = RideOf(dir, "waiting");
        EXPECT_TRUE(waiting["offerOpen"].get<bool>());
        const json after = RideOf(dir, "after");
        EXPECT_FALSE(after["offerOpen"].get<bool>());
        EXPECT_TRUE(after["didShowAd"].get<bool>());
        EXPECT_TRUE(after["crash"].get<bool>() || after["gameOver"].get<bool>());
        EXPECT_TRUE(RideOf(dir, "over")["gameOver"].get<bool>());
    }
}

TEST(Ride, ASeededRideReplaysIdentically) {
    std::vector<json> runs;
    for (int i = 0; i < 2; ++i) {
        const std::string dir = e2e::TempDir("ride-replay");
        WriteCollection(dir);
        Play(dir, StartRide(3, "none") + Steer(dir) + "frames 3000\ndump " + dir + "/mid.json\n" + ToGameOverAndBack(dir));
        json r = RideOf(dir, "over");
        r["mid"] = RideOf(dir, "mid");
        r["cash"] = e2e::ReadJson(dir + "/main.json")["player"]["mCash"];
        runs.push_back(r);
    }
    EXPECT_EQ(runs[0], runs[1]);
}

// Peak memory of the runs this process has waited for, in kilobytes.
long PeakChildMemory() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return u.ru_maxrss;
}

// No place on the road is safe for good: a ride without any steering, from the start on the
// centre line or from any other place across the road, ends in a crash within a few minutes.
TEST(Ride, WithoutSteeringEveryPlaceOnTheRoadEndsInACrash) {
    // Touch steering held for a while moves the bike off the centre line to a place between lanes,
    // on a lane or at the edge, both sides.
    const std::vector<std::string> moves = {"", "hold right 0.125", "hold left 0.25", "hold right 0.5",
                                            "hold left 0.5", "hold right 1"};
    for (const std::string& move : moves) {
        SCOPED_TRACE(move.empty() ? "centre line" : move);
        const std::string dir = e2e::TempDir("ride-still");
        WriteCollection(dir);
        std::string s = StartRide(0, "none");
        if (!move.empty()) s += "tap Touch\nframes 5\n" + move + "\n";
        s += "frames 5\ndump " + dir + "/placed.json\n";
        for (int minute = 1; minute <= 6; ++minute) s += "frames 3600\ndump " + dir + "/m" + std::to_string(minute) + ".json\n";
        Play(dir, s);
        const json placed = RideOf(dir, "placed");
        ASSERT_TRUE(placed.is_object());
        EXPECT_EQ(placed["hits"], 0);
        int over = 0;
        for (int minute = 1; minute <= 6 && !over; ++minute)
            if (RideOf(dir, "m" + std::to_string(minute))["gameOver"].get<bool>()) over = minute;
        ASSERT_GT(over, 0) << "still riding after six minutes at lane " << placed["lane"];
        const json end = RideOf(dir, "m" + std::to_string(over));
        EXPECT_GE(end["hits"].get<int>(), 6) << "the dump keeps the ride's figures at game over";
        EXPECT_LT(end["distance"].get<float>(), 16.0f);
    }
}

// Rides one after another for a quarter of an hour (each ends without steering within six
// minutes, then "Ride again" starts the next): the pools are reused within a ride and memory stays
// flat across the rides.
TEST(Ride, RidesOneAfterAnotherKeepThePoolsAndMemoryFlat) {
    // A two-minute ride first: its peak memory is the yardstick of the long run.
    const std::string shortDir = e2e::TempDir("ride-short");
    WriteCollection(shortDir);
    Play(shortDir, StartRide(0, "none") + "frames 7200\n");
    const long peakShort = PeakChildMemory();

    const std::string dir = e2e::TempDir("ride-long");
    WriteCollection(dir);
    std::string s = StartRide(0, "none");
    constexpr int kRides = 3, kMinutes = 6;
    for (int ride = 0; ride < kRides; ++ride) {
        for (int minute = 1; minute <= kMinutes; ++minute)
            s += "frames 3600\ndump " + dir + "/r" + std::to_string(ride) + "m" + std::to_string(minute) + ".json\n";
        if (ride + 1 < kRides) s += "tap buttons/Restart\nframes 600\n";
    }
    Play(dir, s);
    // The children's peak is a maximum over both runs: it only grows if the long run peaks higher.
    // Under AddressSanitizer freed memory is held back in quarantine, so a longer run peaks higher
    // by design; the figure is the plain build's.
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LE(PeakChildMemory(), peakShort * 11 / 10);
#else
    (void)peakShort;
#endif
    for (int ride = 0; ride < kRides; ++ride) {
        int riding = 0;
        for (int minute = 1; minute <= kMinutes; ++minute) {
            SCOPED_TRACE("ride " + std::to_string(ride) + " minute " + std::to_string(minute));
            const json r = RideOf(dir, "r" + std::to_string(ride) + "m" + std::to_string(minute));
            ASSERT_TRUE(r.is_object());
            if (r["gameOver"].get<bool>()) continue;
            ++riding;
            // What was made is on the road or parked, and the pools are drawn on.
            const json t = r["traffic"];
            EXPECT_EQ(t["active"].get<int>() + t["pooled"].get<int>(), t["created"]);
            EXPECT_LT(t["created"].get<int>(), 60);
        }
        EXPECT_GE(riding, 1) << "ride " << ride;
        EXPECT_TRUE(RideOf(dir, "r" + std::to_string(ride) + "m" + std::to_string(kMinutes))["gameOver"].get<bool>());
    }
}

// One seed, one ride: headless and offscreen runs of the same script ride the same traffic to the
// same figures, whatever the drawing does (the looks draw from a generator of their own).
TEST(Ride, ASeedReplaysTheSameRideHeadlessAndOffscreen) {
    std::vector<json> runs;
    for (const char* mode : {"--headless", "--offscreen"}) {
        const std::string dir = e2e::TempDir("ride-modes");
        WriteCollection(dir);
        // Short and coarse: offscreen frames are dear. Into the ride, a move to the right, traffic.
        const std::string s = "frames 120\ntap PanelTop/ButtonGarage\nframes 30\ntap PanelQuestion/ButtonOk\nframes 20\n"
                              "tap rightButton\nframes 5\nping none\ntap RaceButton\nframes 200\ntap Touch\nframes 2\n"
                              "hold right 0.3\nframes 60\ndump " + dir + "/a.json\nframes 240\ndump " + dir + "/b.json\nquit\n";
        auto r = e2e::Run(dir, std::string(mode) + " --size 320x180 --dt 0.05 --seed 9 --script " + e2e::Script(dir, s));
        ASSERT_EQ(r.code, 0) << r.log;
        json both = {{"a", RideOf(dir, "a")}, {"b", RideOf(dir, "b")}};
        ASSERT_TRUE(both["b"].is_object());
        runs.push_back(both);
    }
    EXPECT_EQ(runs[0], runs[1]);
}

TEST(Ride, PausingMidRidePaysWhatIsEarnedAndTheEndPaysTheRest) {
    const std::string dir = e2e::TempDir("ride-pause");
    WriteCollection(dir);
    Play(dir, StartRide(1, "none") + "frames 1200\npause\nframes 2\ndump " + dir + "/paused.json\nresume\n" +
                  Steer(dir) + ToGameOverAndBack(dir));
    const json paused = e2e::ReadJson(dir + "/paused.json");
    const int atPause = Earnings(paused["ride"]);
    EXPECT_GT(atPause, 0);
    EXPECT_EQ(paused["player"]["mCash"].get<int>(), kCash + atPause);
    const json over = RideOf(dir, "over");
    EXPECT_GT(Earnings(over), atPause);
    EXPECT_EQ(e2e::ReadJson(dir + "/main.json")["player"]["mCash"].get<int>(), kCash + Earnings(over));
}

TEST(Ride, QuittingMidRidePaysWhatIsEarned) {
    const std::string dir = e2e::TempDir("ride-quit");
    WriteCollection(dir);
    Play(dir, StartRide(1, "none") + "frames 1500\ndump " + dir + "/last.json\n");
    const int earned = Earnings(RideOf(dir, "last"));
    EXPECT_GT(earned, 0);
    // The next start of the game finds the cash with that payout in it.
    Play(dir, "frames 200\ndump " + dir + "/restart.json\n");
    EXPECT_EQ(e2e::ReadJson(dir + "/restart.json")["player"]["mCash"].get<int>(), kCash + earned);
}

TEST(Ride, TheSecondRideButtonRidesTheOneWayRoad) {
    const std::string dir = e2e::TempDir("ride-highway");
    WriteCollection(dir);
    Play(dir, StartRide(5, "none", "RaceButtonOnWay") + "frames 600\ndump " + dir + "/ride.json\n");
    const json ride = RideOf(dir, "ride");
    ASSERT_TRUE(ride.is_object());
    EXPECT_EQ(ride["scene"], "Highway");
    EXPECT_EQ(ride["bikeModel"], 5);
    EXPECT_GT(ride["distance"].get<float>(), 0.0f);
}

} // namespace
