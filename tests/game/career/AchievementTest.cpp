// The statistics: counting, trophies, the highscore and "Achievements.dat".
#include "game/core/TestFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Dump.h"
#include "engine/platform/Files.h"
#include "engine/platform/Services.h"
#include "game/career/Achievement.h"
#include "game/career/AchievementData.h"
#include "game/career/Task.h"
#include "game/core/Data.h"
#include "game/core/Player.h"
#include "game/frame/PlayerFeed.h"
#include "game/platform/Bridge.h"
#include "game/platform/GamesService.h"

namespace {

using A = AchievementState;

// Runs each test between two resets, because the records, the id table, the hooks and the recorded
// service calls are static. Files go through Data and are written and read back as plain text with
// Write and Plain. What would be sent to the games service is read from the recorded platform
// calls.
class AchievementTest : public ::testing::Test {
protected:
    void SetUp() override { NewProcess(); }
    void TearDown() override {
        NewProcess();
        Player::feed = nullptr;
    }

    // The statistics as a new process has them before any file is read.
    static void NewProcess() {
        Player::ResetToDefaults();
        Task::mList.clear();
        InstallPlayerFeed();
        AchievementData::Init();
        // The records are dropped so that the next Load has to build them anew, and the service
        // ids are blanked because SetId changes the shared table.
        Achievement::mList.clear();
        for (const auto& row : AchievementData::mList) row->mId.clear();
        VessaNative::Reset();
        GPAchiv::instance.Reset();
        tv::PlatformServices::ForgetSettings();
        // Comes last, so that nothing recorded during the reset itself is counted by a test.
        tv::PlatformServices::ClearCalls();
    }

    // Saves through Data, so the game's own loader can read the file. A failed assertion leaves
    // only this helper, and the calling test goes on.
    static void Write(const std::string& plain) {
        Data::Prepare();
        Data::mData = plain;
        ASSERT_TRUE(Data::Save("Achievements.dat"));
    }
    static std::string Plain() {
        Data::Load("Achievements.dat");
        return Data::mData;
    }
    // Dereferences without a check, so it may only be used for types that have a record; Get
    // returns null for the others.
    static Achievement& S(A type) { return *Achievement::Get(type); }

    // The reports the games service received, "method arg arg".
    static std::vector<std::string> Reports(const std::string& method) {
        // Joins each matching call into one string, which lets a test compare method, arguments
        // and order at once.
        std::vector<std::string> out;
        for (const auto& c : tv::PlatformServices::Calls()) {
            if (c.method != method) continue;
            std::string s = c.method;
            for (const auto& a : c.args) s += " " + a;
            out.push_back(s);
        }
        return out;
    }
    static size_t ScoreReports() { return Reports("ReportScore").size(); }
    // Platform settings naming the leaderboard.
    void UseSettings() {
        // The folder's path is joined to the file name without adding a separator.
        const std::string path = mFolder.Path() + "Platform.json";
        ASSERT_TRUE(tv::Files::WriteAtomic(path, R"({"android": {"leaderboard": "board-18-characters"}})"));
        ASSERT_TRUE(tv::PlatformServices::LoadSettings(path));
    }

    TestFolder mFolder;
};

TEST_F(AchievementTest, AFreshSetIsSeventeenRecordsInTableOrderAndKeepsThemOnReload) {
    Achievement::Load();
    ASSERT_EQ(Achievement::mList.size(), 17u);
    Achievement::mCash->Set(12500);
    Achievement::Save();
    std::string want = "|Achievements";
    // Seventeen codes; S14 and S15 are left out because they have no record. The fields after a
    // code are the count, the showing flag and the done flag, so 12500 in cash gives
    // "^Achievement:S4:12500:0:0".
    for (const char* code : {"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "S9", "S10", "S11", "S12", "S13",
                             "S16", "S17", "S18", "S19"})
        want += std::string("^Achievement:") + code + (code == std::string("S4") ? ":12500:0:0" : ":0:0:0");
    EXPECT_EQ(Plain(), want + "|X");

    // The workshop scene loaded again after a ride: the same records, the saved values.
    Achievement* cash = Achievement::mCash.get();
    // Changed in memory but not saved, so the reload must bring back 12500. It has to do so in the
    // same object, since pointers to the record are kept elsewhere, as here in cash.
    cash->mCount = 7;
    Achievement::Load();
    EXPECT_EQ(Achievement::mList.size(), 17u);
    EXPECT_EQ(Achievement::mCash.get(), cash);
    EXPECT_EQ(cash->mCount, 12500);
    for (A none : {A::ServicesCar7, A::ServicesCar8, A::ComputerRepaired, A::AirRepaired, A::RollsRepaired}) {
        EXPECT_EQ(Achievement::Get(none), nullptr) << ToString(none);
        // Setting an id for a type without a record must change nothing; the loop below would find
        // "lost" on a wrong row.
        AchievementData::SetId(none, "lost");
    }
    AchievementData::SetId(A::Cash, "cash-id");
    for (const auto& row : AchievementData::mList)
        EXPECT_EQ(row->mId, row->mType == A::Cash ? "cash-id" : "") << row->mCode;
    AchievementData::SetId(A::Cash, "");
}

TEST_F(AchievementTest, ATrophyIsWonOnceAndTheHighscoreOnlyRises) {
    Achievement::Load();
    Achievement& vulcanized = *Achievement::mVulcanized;
    // Set adds to the count instead of replacing it. The trophy is due at 50, so 49 is one short,
    // 1 more wins it, and the 100 added later ends at 150.
    vulcanized.Set(49);
    EXPECT_FALSE(vulcanized.mDone || vulcanized.mShowing || Player::mInfoAchievement);
    vulcanized.Set(1);
    EXPECT_TRUE(vulcanized.mDone && vulcanized.mShowing && Player::mInfoAchievement);
    // Clears both flags as if the trophy had been shown. A later count must not raise them again,
    // although the total is still above the goal.
    vulcanized.mShowing = false;
    Player::mInfoAchievement = false;
    vulcanized.Set(100);
    EXPECT_TRUE(vulcanized.mDone);
    EXPECT_FALSE(vulcanized.mShowing || Player::mInfoAchievement);
    EXPECT_EQ(vulcanized.mCount, 150);

    // points + 1000 rank + 20 tasks + 10 auctions + 5 services; nothing goes to the games service
    // while it is not connected.
    Achievement::mPlayerPoints->Set(40);
    Achievement::mWorkshopRank->Set(3);
    EXPECT_EQ(Achievement::mHighscore->mCount, 3040);
    EXPECT_EQ(ScoreReports(), 0u);
    EXPECT_TRUE(tv::PlatformServices::Calls().empty());
    // Connected: each rise goes to the leaderboard of the platform settings.
    UseSettings();
    VessaNative::RankConnect();
    // From 3040, two tasks add 40, one auction adds 10 and one service adds 5, which gives the
    // three reported scores 3080, 3090 and 3095.
    Achievement::mTasks->Set(2);
    Achievement::mAuction->Set(1);
    Achievement::mServices->Set(1);
    EXPECT_EQ(Achievement::mHighscore->mCount, 40 + 3000 + 40 + 10 + 5);
    EXPECT_EQ(Reports("ReportScore"), (std::vector<std::string>{"ReportScore board-18-characters 3080",
                                                                "ReportScore board-18-characters 3090",
                                                                "ReportScore board-18-characters 3095"}));
    // Lowers the points behind the counter's back. The repair is not part of the score and only
    // causes a new calculation, which comes to 3055, so the stored 3095 must stay and nothing may
    // be reported.
    Achievement::mPlayerPoints->mCount = 0;
    Achievement::mRepaired->Set(1);
    EXPECT_EQ(Achievement::mHighscore->mCount, 3095);
    EXPECT_EQ(ScoreReports(), 3u);
    EXPECT_FALSE(Achievement::mHighscore->mDone || Achievement::mHighscore->mShowing);
}

// A count hands its progress to the bridge, which takes it without sending anything: the service
// hears of progress when it has loaded the achievements, and of a trophy at its pop-up.
TEST_F(AchievementTest, ACountSendsNoProgressOfItsOwn) {
    Achievement::Load();
    AchievementData::SetId(A::Vulcanized, "vulc");
    VessaNative::RankConnect();
    // 15 and 100 pass the goal of 50, so the trophy is won, yet the service must not have been
    // called.
    Achievement::mVulcanized->Set(15);
    Achievement::mVulcanized->Set(100);
    EXPECT_TRUE(Reports("ReportAchievement").empty());
    EXPECT_TRUE(Achievement::mVulcanized->mShowing);
    // The hook passes the report on only when ShowInfo brings up the trophy. It is static and is
    // therefore cleared right after use.
    Player::onReportAchievement = [](const std::string& id, int value) { GPAchiv::instance.ReportAchivment(id, value); };
    Player::ShowInfo();
    Player::onReportAchievement = nullptr;
    EXPECT_EQ(Reports("ReportAchievement"), std::vector<std::string>{"ReportAchievement vulc 100.000000"});
}

TEST_F(AchievementTest, PlayerOperationsCountOnlyIncome) {
    Achievement::Load();
    struct Case {
        const char* what;
        std::function<void()> act;
        A type;
        int64_t want;
    };
    // The second argument of -1 marks money that is paid back, which raises the balance but does
    // not count as earned.
    const Case cases[] = {
        {"cash earned", [] { Player::SetCash(300); }, A::Cash, 300},
        {"cash paid back", [] { Player::SetCash(300, -1); }, A::Cash, 0},
        {"cash spent", [] { Player::SetCash(-300); }, A::Cash, 0},
        {"coins earned", [] { Player::SetCoins(5); }, A::Coins, 5},
        {"coins spent", [] { Player::SetCoins(-3); }, A::Coins, 0},
        {"points", [] { Player::SetPoints(12); }, A::PlayerPoints, 12},
        {"rank", [] { Player::SetWorkshopRank(28); }, A::WorkshopRank, 28},
    };
    for (const auto& c : cases) {
        // Each row starts with all counters at zero, but the player's own balances carry over from
        // row to row.
        for (auto& a : Achievement::mList) a->mCount = 0;
        c.act();
        EXPECT_EQ(S(c.type).mCount, c.want) << c.what;
    }
}

TEST_F(AchievementTest, CountersAndPercentagesDoNotOverflow) {
    Achievement::Load();
    Achievement& cash = *Achievement::mCash;
    // Three times INT_MAX is 6442450941, which only fits if the counter is 64 bits wide.
    for (int i = 0; i < 3; ++i) cash.Set(INT_MAX);
    EXPECT_EQ(cash.mCount, 3 * static_cast<int64_t>(INT_MAX));
    EXPECT_EQ(cash.GetPercent(), 100);
    // One below the largest value plus 5 would wrap to a negative number; the count has to stop at
    // the largest value.
    cash.mCount = std::numeric_limits<int64_t>::max() - 1;
    cash.Set(5);
    EXPECT_EQ(cash.mCount, std::numeric_limits<int64_t>::max());
    // The rank is multiplied by 1000 in the score, so a third of the 64-bit range would overflow
    // there as well.
    Achievement::mWorkshopRank->mCount = std::numeric_limits<int64_t>::max() / 3;
    Achievement::mRepaired->Set(1);
    EXPECT_EQ(Achievement::mHighscore->mCount, INT_MAX) << "the highscore of huge counters is cut, not wrapped";

    struct Case {
        int64_t count;
        int total;
        int want;
    };
    // The percentage is count times 100 divided by total, at most 100 and not below INT_MIN.
    // 21474837 times 100 is 2147483700, just over INT_MAX, so the product needs 64 bits. A total
    // of 0 gives 0 without dividing, and a total of -1 turns 7 into -700.
    const Case cases[] = {
        {0, 100, 0},           {99, 100, 99},           {21474837, 1000000, 100}, {5, 0, 0},
        {0, -1, 0},            {7, -1, -700},           {int64_t{1} << 40, -1, INT_MIN},
        {-(int64_t{1} << 40), 100, INT_MIN},
    };
    AchievementData row;
    // The record gets its own copy of the row, so changing the total in the loop leaves the shared
    // table alone.
    Achievement a(std::make_shared<AchievementData>(row));
    for (const auto& c : cases) {
        a.mData->mTotal = c.total;
        a.mCount = c.count;
        EXPECT_EQ(a.GetPercent(), c.want) << c.count << " of " << c.total;
    }
}

TEST_F(AchievementTest, ALargeCounterIsSavedAndReadBack) {
    Achievement::Load();
    Achievement::mCash->mCount = int64_t{1} << 40;
    Achievement::Save();
    // Zeroed in memory so that the value checked below can only come from the file.
    Achievement::mCash->mCount = 0;
    Achievement::Load();
    EXPECT_EQ(Achievement::mCash->mCount, int64_t{1} << 40);
    EXPECT_FALSE(Data::IsDamaged("Achievements.dat"));
}

TEST_F(AchievementTest, ADamagedFileLosesOnlyWhatWasDamaged) {
    struct Case {
        const char* file;
        bool damaged;
        std::function<void()> check;
    };
    // Each row is a file's plain text, whether it must be reported as damaged, and what must
    // survive. A code that appears twice is not damage: the later entry wins, so S7 ends with 8
    // and done.
    const Case cases[] = {
        {"|Achievements^Achievement:S4:x:1:1^Achievement:S5:40:0:0", true,
         [] {
             // The count "x" is not a number and reads as 0, but the record's valid flags are kept
             // and the next record is read as usual.
             EXPECT_EQ(S(A::Cash).mCount, 0);
             EXPECT_TRUE(S(A::Cash).mShowing && S(A::Cash).mDone);
             EXPECT_EQ(S(A::Coins).mCount, 40);
         }},
        {"|Achievements^Achievement:S5:40:2^Achievement:S6:9", true,
         [] {
             // A flag of 2 is neither 0 nor 1 and reads as false. Missing fields at the end also
             // read as false, while the counts before them are kept.
             EXPECT_EQ(S(A::Coins).mCount, 40);
             EXPECT_FALSE(S(A::Coins).mShowing || S(A::Coins).mDone);
             EXPECT_EQ(S(A::PlayerPoints).mCount, 9);
         }},
        {"|Achievements^Achievement:S14:5:1:1^Achievement:S7:3:0:0^Other:S8:4:0:0|Tasks^Achievement:S9:4:0:0", true,
         [] {
             // Only the S7 entry is usable. S14 has no record, "Other" is not an achievement, and
             // S9 stands in the tasks section; the showing flag of S14 must not announce a trophy
             // either.
             EXPECT_EQ(S(A::Services).mCount, 3);
             EXPECT_EQ(S(A::ServicesCar1).mCount + S(A::ServicesCar2).mCount, 0);
             EXPECT_FALSE(Player::mInfoAchievement);
         }},
        {"|Achievements^Achievement:S7:3:0:0^Achievement:S7:8:0:1", false,
         [] { EXPECT_TRUE(S(A::Services).mCount == 8 && S(A::Services).mDone); }},
        {"|Achievements^Achievement:S7:99999999999999999999:0:0^Achievement:S8:-:0:0^Achievement:S9:1.5:0:0", true,
         [] {
             // A number too long for 64 bits, a lone minus sign and a decimal fraction all read as
             // 0.
             EXPECT_EQ(S(A::Services).mCount, 0);
             EXPECT_EQ(S(A::ServicesCar1).mCount, 0);
             EXPECT_EQ(S(A::ServicesCar2).mCount, 0);
         }},
        // A negative counter is out of range: it reads as 0 and the flags stay.
        {"|Achievements^Achievement:S7:-5:0:1^Achievement:S4:-2147483649:0:0^Achievement:S5:7:0:0", true,
         [] {
             EXPECT_EQ(S(A::Services).mCount, 0);
             EXPECT_TRUE(S(A::Services).mDone);
             EXPECT_EQ(S(A::Cash).mCount, 0);
             EXPECT_EQ(S(A::Coins).mCount, 7);
         }},
    };
    for (const auto& c : cases) {
        // Without this reset, values left by the previous row could satisfy the checks of the next
        // one.
        NewProcess();
        Write(c.file);
        Achievement::Load();
        ASSERT_EQ(Achievement::mList.size(), 17u) << c.file;
        SCOPED_TRACE(c.file);
        c.check();
        EXPECT_EQ(Data::IsDamaged("Achievements.dat"), c.damaged);
    }
}

TEST_F(AchievementTest, ATrophyWaitingWhenTheGameWasLeftIsShownAgain) {
    // The order matters: the pass with "1" comes last and leaves a trophy waiting for ShowInfo
    // below.
    for (const char* showing : {"0", "1"}) {
        NewProcess();
        Write(std::string("|Achievements^Achievement:S19:50:") + showing + ":1");
        Achievement::Load();
        EXPECT_EQ(Player::mInfoAchievement, showing == std::string("1")) << showing;
    }
    std::shared_ptr<Achievement> shown;
    // The hook holds a reference to a local variable, so it must be cleared before the test
    // returns.
    Player::onShowAchievement = [&](const std::shared_ptr<Achievement>& s) { shown = s; };
    Player::ShowInfo();
    Player::onShowAchievement = nullptr;
    EXPECT_EQ(shown, Achievement::mVulcanized);
    // Showing the trophy uses up its flag, so it is not announced a second time.
    EXPECT_FALSE(Achievement::mVulcanized->mShowing);
}

TEST_F(AchievementTest, TheDumpListsEveryStatisticWithItsLevel) {
    Achievement::Load();
    Achievement::mVulcanized->Set(50);
    Achievement::mCash->Set(250000);
    Achievement::RegisterDump();
    // Collect returns a value of its own, so the section can be unregistered before the checks and
    // does not linger for later tests.
    const nlohmann::json d = tv::Dump::Collect()["statistics"];
    tv::Dump::Unregister("statistics");
    ASSERT_EQ(d.size(), 17u);
    EXPECT_EQ(d["Cash"]["mCount"], 250000);
    // 250000 is a quarter of the goal of one million.
    EXPECT_EQ(d["Cash"]["percent"], 25);
    EXPECT_EQ(d["Cash"]["mDone"], false);
    EXPECT_EQ(d["Vulcanized"]["code"], "S19");
    EXPECT_EQ(d["Vulcanized"]["mDone"], true);
    EXPECT_EQ(d["Vulcanized"]["mShowing"], true);
    // The highscore has a total of -1, meaning no goal, and therefore never becomes a trophy.
    EXPECT_EQ(d["Highscore"]["mTotal"], -1);
}

} // namespace
