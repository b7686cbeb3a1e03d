// Quits at the questions a job asks (the auction won, the settlement, the double pay's video) and
// fresh starts after each: what a player sees (cash, coins, points, statistics, tasks) changes once
// per event, and the job comes back in its place, never open to be paid for again.
#include <gtest/gtest.h>

#include <string>

#include "E2eUtil.h"

using nlohmann::json;

namespace {

// The figures a player sees.
json Figures(const json& dump) {
    json f;
    for (const char* k : {"mCash", "mCoins", "mPoints", "mLevel"}) f[k] = dump["player"][k];
    for (const auto& [name, statistic] : dump["statistics"].items())
        if (name != "Highscore") f["statistics"][name] = statistic["mCount"];
    for (const auto& task : dump["tasks"]["list"])
        f["tasks"].push_back({task["code"], task["progress"], task["done"], task["rewardTaken"]});
    return f;
}

// Runs the steps and quits; the dump after them is DIR/TAG.json.
json RunAndQuit(const std::string& dir, const std::string& tag, const std::string& steps) {
    const std::string script = steps + "dump " + dir + "/" + tag + ".json\nquit\n";
    const auto r = e2e::Run(dir, "--headless --dt 0.02 --seed 3 --script " + e2e::Script(dir, script));
    EXPECT_EQ(r.code, 0) << tag << "\n" << r.log;
    return e2e::ReadJson(dir + "/" + tag + ".json");
}

int Statistic(const json& dump, const std::string& name) { return dump["statistics"][name]["mCount"].get<int>(); }

const char* kToTheWin = "frames 120\ntap ButtonAuctions\nframes 30\ntap AuctionItem\nframes 60\n";
const char* kYes = "tap PanelQuestion/ButtonOk\nframes 40\n";
const char* kNo = "tap PanelQuestion/ButtonCancel\nframes 40\n";

} // namespace

// An auction so cheap that no rival bids is won on the first frame and paid at once; a quit at the
// question after the win, or after either answer, brings the bike back parked or on the lift, and
// no auction is open to win it again.
TEST(JobQuestionsE2e, AWonAuctionIsPaidOnceWhereverTheGameIsQuit) {
    struct Case {
        const char* name;
        std::string answer;
        bool lifted;
    } cases[] = {
        {"at the question", "", false},
        {"after yes", kYes, true},
        {"after no", kNo, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = e2e::TempDir("wonquit");
        e2e::WritePlayerSaves(dir, 20000, 50);
        e2e::WriteFile(dir + "/Orders.dat",
                       e2e::Encode("|Order^Type:2:0^Car:2^Color:185:0:0^Client:0^Level:2^Player:6^Cash:495^Price:10"
                                   "^Costs:0^New:0^Time:0^Available:800^Services:S2^Unit:C3S1:0:4:4:0:1^UnitsDetached"
                                   "|Data^TimeClient:27^TimeAuction:29|X"));
        const json won = RunAndQuit(dir, "won", kToTheWin + c.answer);
        EXPECT_EQ(won["player"]["mCash"], 19990);
        EXPECT_EQ(Statistic(won, "Auction"), 1);
        // Twice more the same taps: no auction job is left on the board to tap.
        for (const char* tag : {"again", "third"}) {
            const json again = RunAndQuit(dir, tag, "frames 120\ntap ButtonAuctions\nframes 30\n");
            EXPECT_EQ(Figures(again), Figures(won)) << tag;
            EXPECT_TRUE(again["jobs"]["auctionBoard"].empty()) << again["jobs"]["auctionBoard"].dump();
            const json& parking = again["jobs"]["parking"];
            ASSERT_EQ(parking.size(), c.lifted ? 0u : 1u);
            const json job = c.lifted ? again["jobs"]["workshop"] : parking[0];
            ASSERT_TRUE(job.is_object()) << again["jobs"].dump();
            EXPECT_EQ(job["mType"], "Auction");
            EXPECT_EQ(job["mCosts"], 10);
        }
    }
}

// Quit with the settlement open: nothing is paid; at the next start the finished bike is still on
// the lift and starting its service opens the settlement again, which pays once. Quit while the
// double pay's video has not answered: the single amount stays, and an answer after the restart
// has no video to pay.
TEST(JobQuestionsE2e, TheSettlementPaysOnceAcrossQuitsAtItsQuestions) {
    const std::string reopen = "ping 100\nframes 120\ntap C1_K2_AmorL\nframes 20\ntap PanelQuestion/ButtonOk\nframes 300\n";
    struct Case {
        const char* name;
        std::string first;   // after the settlement opened, before the quit
        std::string second;  // after the restart
        bool paidFirst;      // the first run settled
    } cases[] = {
        {"quit at the settlement", "", reopen + "tap PanelEndOrder/ButtonOk\nframes 40\n", false},
        {"quit before the double pay's answer", "tap PanelEndOrder/ButtonADS\nframes 40\n",
         "frames 120\nad finished\nframes 20\n", true},
    };
    int single = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = e2e::TempDir("settlequit");
        e2e::WriteSettlementJob(dir);
        const json open = RunAndQuit(dir, "open", std::string(e2e::kToTheSettlement) + "dump " + dir + "/before.json\n" + c.first);
        const json before = e2e::ReadJson(dir + "/before.json");
        ASSERT_TRUE(before["jobs"]["settlement"].is_object()) << "the settlement did not open";
        const int total = before["jobs"]["settlement"]["total"].get<int>();
        if (single == 0) single = total;
        EXPECT_EQ(total, single);
        const int cash = before["player"]["mCash"].get<int>();
        EXPECT_EQ(open["player"]["mCash"].get<int>(), cash + (c.paidFirst ? total : 0));

        const json after = RunAndQuit(dir, "after", c.second);
        EXPECT_EQ(after["player"]["mCash"].get<int>(), cash + total);
        EXPECT_EQ(after["player"]["mPoints"].get<int>(), before["player"]["mPoints"].get<int>() + 40);
        EXPECT_EQ(Statistic(after, "Services"), Statistic(before, "Services") + 1);
        EXPECT_EQ(Statistic(after, "Cash"), Statistic(before, "Cash") + total);
        EXPECT_TRUE(after["jobs"]["workshop"].is_null()) << after["jobs"]["workshop"].dump();
        EXPECT_TRUE(after["jobs"]["settlement"].is_null());

        const json last = RunAndQuit(dir, "last", "frames 60\n");
        EXPECT_EQ(Figures(last), Figures(after));
    }
}
