/*
 * Drives the static player state through saves, gains, purchases, counters and pop-ups, and
 * compares the fields, file texts and callback counts that result. The player, the achievement and
 * task lists and the hooks are shared by the whole process, so the fixture puts them back before
 * and after each test. File tests use two helpers: one encodes plain record text through the
 * game's own save path, the other loads a file and returns its decoded text. Tests of a round trip
 * must reset the fields between saving and loading, or the old values in memory would pass for
 * loaded ones.
 */
#include <gtest/gtest.h>

#include <climits>

#include "TestFolder.h"
#include "engine/core/Dump.h"
#include "engine/platform/Files.h"
#include "game/career/Achievement.h"
#include "game/career/AchievementData.h"
#include "game/career/Career.h"
#include "game/career/Licence.h"
#include "game/career/LicenceData.h"
#include "game/career/Task.h"
#include "game/core/Data.h"
#include "game/core/Player.h"
#include "game/frame/PlayerFeed.h"
#include "game/jobs/Order.h"

namespace {

class PlayerTest : public ::testing::Test {
protected:
    // As a member it exists before SetUp runs and outlives TearDown, so the loads and saves in
    // between find their files under its path.
    TestFolder mFolder;
    // Calls of the two refresh hooks since the fixture was built. A test that needs the count of a
    // single step sets it back to 0 itself.
    int mTopRefreshes = 0;
    int mTopNew = 0;

    void SetUp() override {
        Player::ResetToDefaults();
        AchievementData::Init();
        Achievement::Load();
        // The achievements are static, so counts and flags are cleared by hand. Without this,
        // exact counts such as 150 points would depend on which test ran before.
        for (auto& a : Achievement::mList) {
            a->mCount = 0;
            a->mDone = a->mShowing = false;
        }
        Task::mList.clear();
        InstallPlayerFeed();
        Player::onRefreshTop = [this] { ++mTopRefreshes; };
        Player::onSetNewTop = [this] { ++mTopNew; };
    }
    // Two hooks capture this fixture and others capture locals of a test by reference, so none may
    // stay set once the test is over. They are cleared before ResetToDefaults, so that the reset
    // cannot reach one of them.
    void TearDown() override {
        Player::onRefreshTop = nullptr;
        Player::onSetNewTop = nullptr;
        Player::isPanelShown = nullptr;
        Player::onShowLevel = nullptr;
        Player::onShowTask = nullptr;
        Player::onShowAchievement = nullptr;
        Player::onReportAchievement = nullptr;
        Player::onApplyQuality = nullptr;
        Player::onApplySounds = nullptr;
        Player::feed = nullptr;
        Task::mList.clear();
        Player::ResetToDefaults();
    }

    // Writes a save file from plain record text (without the closing group).
    void WriteRecords(const std::string& file, const std::string& text) {
        Data::Prepare();
        // Set directly instead of through the Add calls, so a test can write records that a
        // healthy game would not hold, such as a negative level.
        Data::mData = text;
        ASSERT_TRUE(Data::Save(file));
    }
    // Leaves the parsed groups and text in Data behind it. A failed load marks the test as failed
    // but does not stop it, so the returned text is then whatever mData holds.
    std::string Plain(const std::string& file) {
        EXPECT_TRUE(Data::Load(file));
        return Data::mData;
    }
};

TEST_F(PlayerTest, StartValues) {
    EXPECT_EQ(Player::mCash, 20000);
    EXPECT_EQ(Player::mCoins, 25);
    EXPECT_EQ(Player::mLevel, 1);
    EXPECT_EQ(Player::mPoints, 0);
    EXPECT_EQ(Player::mPointsLevelUp, 0);
    // The step to the next level is the level times mLevelStep: 1 x 50 here, 100 at level 2, 150
    // at level 3.
    EXPECT_EQ(Player::mPointsLevelUpStep, 50);
    EXPECT_EQ(Player::mLevelStep, 50);
    EXPECT_FLOAT_EQ(Player::mMusic, 0.2f);
    EXPECT_FLOAT_EQ(Player::mSound, 0.75f);
    EXPECT_EQ(Player::mQuality, 1);
    EXPECT_TRUE(Player::mAdvertising);
    EXPECT_EQ(Player::mVersion, "1.0");
    EXPECT_FALSE(Player::mTutorial);
    EXPECT_FALSE(Player::mCar);
}

TEST_F(PlayerTest, MainFileOfAFreshGameAfterTheTutorial) {
    Player::mTutorial = true;
    ASSERT_TRUE(Player::Save());
    // Comparing the whole text pins the order of groups and records and the number of values in
    // each, not just the values. Flags are written as 0 or 1, and the closing group X comes from
    // the save itself.
    EXPECT_EQ(Plain("Main.dat"),
              "|Main^Cash:20000:25^Level:1^Points:0:0:50^Info:0:0^Native:0:0^Advertising:1^New:0:0:0"
              "|Tutorial^Main:1^Toolbox:0^Vulcanization:0^Repair:0^Computer:0^AirConditioning:0^FanBelt:0"
              "|Options^Music:0.2^Sound:0.75^Quality:1|X");
    // The same Save call writes a second file for the version and the time.
    EXPECT_EQ(Plain("Version.dat"), "|Main^Version:1.0^Time:0|X");
}

TEST_F(PlayerTest, SaveAndLoadGiveBackEveryField) {
    Player::mCash = 1234567;
    Player::mCoins = 987;
    Player::mLevel = 17;
    Player::mPoints = 123456;
    // The figures stay within the ranges that loading enforces: 321 lies below the step of 850,
    // which is 17 x 50. A figure outside them would be replaced and could not come back equal.
    Player::mPointsLevelUp = 321;
    Player::mPointsLevelUpStep = 850;
    Player::mInfoLevel = true;
    Player::mInfoTask = true;
    Player::mInfoAchievement = true;
    Player::mRank = true;
    Player::mFacebook = true;
    Player::mAdvertising = false;
    // These three flags share the record New. With 1, 0, 1 a value read from the neighbouring
    // place shows.
    Player::mNewTasks = true;
    Player::mNewOrders = false;
    Player::mNewAuctions = true;
    Player::mTutorial = true;
    Player::mTutorialToolbox = true;
    Player::mTutorialVulcanization = false;
    Player::mTutorialRepair = true;
    Player::mTutorialComputer = false;
    Player::mTutorialAirConditioning = true;
    Player::mTutorialFanBelt = true;
    Player::mMusic = 0.1234567f;
    Player::mSound = 1.0f;
    Player::mQuality = 2;
    Player::mVersion = "1.3";
    Player::mTime = 98765;
    ASSERT_TRUE(Player::Save());

    // After the reset the saved values can come back from the files alone.
    Player::ResetToDefaults();
    // -1 differs from both saved volumes, so the checks below fail if Load does not call the hook.
    float music = -1, sound = -1;
    Player::onApplySounds = [&](float m, float s) { music = m, sound = s; };
    Player::Load();

    EXPECT_EQ(Player::mCash, 1234567);
    EXPECT_EQ(Player::mCoins, 987);
    EXPECT_EQ(Player::mLevel, 17);
    EXPECT_EQ(Player::mPoints, 123456);
    EXPECT_EQ(Player::mPointsLevelUp, 321);
    EXPECT_EQ(Player::mPointsLevelUpStep, 850);
    EXPECT_TRUE(Player::mInfoLevel);
    EXPECT_TRUE(Player::mInfoTask);
    // The Info record holds two values, for the level and the task, so this flag comes back as its
    // default.
    EXPECT_FALSE(Player::mInfoAchievement) << "not saved";
    EXPECT_TRUE(Player::mRank);
    EXPECT_TRUE(Player::mFacebook);
    EXPECT_FALSE(Player::mAdvertising);
    EXPECT_TRUE(Player::mNewTasks);
    EXPECT_FALSE(Player::mNewOrders);
    EXPECT_TRUE(Player::mNewAuctions);
    EXPECT_TRUE(Player::mTutorial);
    EXPECT_TRUE(Player::mTutorialToolbox);
    EXPECT_FALSE(Player::mTutorialVulcanization);
    EXPECT_TRUE(Player::mTutorialRepair);
    EXPECT_FALSE(Player::mTutorialComputer);
    EXPECT_TRUE(Player::mTutorialAirConditioning);
    EXPECT_TRUE(Player::mTutorialFanBelt);
    // The volume travels as decimal text. A tolerance of 1e-7 accepts rounding in the last digit
    // but not a shortened form such as 0.12.
    EXPECT_NEAR(Player::mMusic, 0.1234567f, 1e-7f);
    EXPECT_FLOAT_EQ(Player::mSound, 1.0f);
    EXPECT_EQ(Player::mQuality, 2);
    EXPECT_EQ(Player::mVersion, "1.3");
    EXPECT_EQ(Player::mTime, 98765);
    EXPECT_FLOAT_EQ(music, Player::mMusic);
    EXPECT_FLOAT_EQ(sound, 1.0f);
    EXPECT_GE(mTopRefreshes, 1);
    EXPECT_GE(mTopNew, 1);
}

TEST_F(PlayerTest, LoadWithoutFilesKeepsTheStart) {
    Player::Load();
    EXPECT_EQ(Player::mCash, 20000);
    EXPECT_EQ(Player::mCoins, 25);
    EXPECT_EQ(Player::mLevel, 1);
    EXPECT_FALSE(Player::mTutorial);
    // Both hooks run once although no file was read, so what they refresh is also brought up to
    // date on a first start.
    EXPECT_EQ(mTopRefreshes, 1);
    EXPECT_EQ(mTopNew, 1);
}

TEST_F(PlayerTest, LoadEdgeFiles) {
    // An empty main file: the tutorial is finished, nothing else changes.
    ASSERT_TRUE(tv::Files::WriteAtomic(mFolder.Path() + "Main.dat", ""));
    Player::Load();
    EXPECT_TRUE(Player::mTutorial);
    EXPECT_EQ(Player::mCash, 20000);

    // One value in Cash sets the coins to 0; Cash inside Options is not read; the tutorial
    // record overrides the presence of the file; the last record read wins.
    Player::ResetToDefaults();
    WriteRecords("Main.dat", "|Main^Cash:500^Level:3^Level:4|Options^Cash:9:9|Tutorial^Main:0");
    Player::Load();
    EXPECT_EQ(Player::mCash, 500);
    EXPECT_EQ(Player::mCoins, 0);
    EXPECT_EQ(Player::mLevel, 4);
    EXPECT_FALSE(Player::mTutorial);
}

TEST_F(PlayerTest, BadValuesFromTheFileAreReplaced) {
    // Level -3 becomes 1, the step of 0 becomes 50, and music 5 and quality 7 fall back to their
    // defaults. Those four make up the four "bad" lines expected below. The sound 0,5 is not among
    // them: its comma is read as a decimal point.
    WriteRecords("Main.dat", "|Main^Level:-3^Points:10:20:0|Options^Music:5^Sound:0,5^Quality:7");
    WriteRecords("Version.dat", "|Main^Version:2.0^Time:-60");
    int quality = -1;
    Player::onApplyQuality = [&](int q) { quality = q; };
    tv::Log::BeginCapture();
    Player::Load();
    EXPECT_EQ(Player::mLevel, 1);
    EXPECT_EQ(Player::mPointsLevelUpStep, 50);
    EXPECT_FLOAT_EQ(Player::mMusic, 0.2f);
    EXPECT_FLOAT_EQ(Player::mSound, 0.5f) << "a comma file reads on a point device";
    EXPECT_EQ(Player::mQuality, 1);
    EXPECT_EQ(Player::mTime, 0);
    EXPECT_EQ(Player::mVersion, "2.0");
    EXPECT_GE(tv::Log::CountCaptured("Main.dat: bad"), 4);
    tv::Log::EndCapture();
    // The replaced value is one that SetQuality accepts. The 7 from the file would have reached no
    // hook.
    Player::SetQuality();
    EXPECT_EQ(quality, 1);
}

TEST_F(PlayerTest, LoadedFiguresAreKeptInTheirRange) {
    struct Case {
        const char* records;
        int cash, coins, points, levelUp;
        // Replacing a figure counts as damage to the file, so this is true in the rows where
        // loading had to change one.
        bool damaged;
    };
    // Row one: figures below 0 become 0. Row two: the lowest int as cash becomes 0, while INT_MAX
    // is a valid amount of coins and points and stays. Row three: 59 is the highest value below
    // the step of 60, so nothing is changed and the file is not marked.
    const Case cases[] = {
        {"^Cash:-5:-5^Points:-1:-7:60", 0, 0, 0, 0, true},
        {"^Cash:-2147483648:2147483647^Points:2147483647:0:60", 0, INT_MAX, INT_MAX, 0, true},
        {"^Cash:0:0^Points:0:59:60", 0, 0, 0, 59, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        Player::ResetToDefaults();
        WriteRecords("Main.dat", std::string("|Main") + c.records + "^Level:3");
        tv::Log::BeginCapture();
        Player::Load();
        tv::Log::EndCapture();
        EXPECT_EQ(Player::mCash, c.cash);
        EXPECT_EQ(Player::mCoins, c.coins);
        EXPECT_EQ(Player::mPoints, c.points);
        EXPECT_EQ(Player::mPointsLevelUp, c.levelUp);
        EXPECT_EQ(Data::IsDamaged("Main.dat"), c.damaged);
    }
}

TEST_F(PlayerTest, DamagedMainFileIsAFreshStart) {
    // Written raw, without Data's encoding, so the readable Main group in it counts for nothing:
    // cash stays at 20000 instead of 1. Unlike an empty file, this one does not make the tutorial
    // finished.
    ASSERT_TRUE(tv::Files::WriteAtomic(mFolder.Path() + "Main.dat", "garbage|Main^Cash:1"));
    tv::Log::BeginCapture();
    Player::Load();
    EXPECT_FALSE(Player::mTutorial);
    EXPECT_EQ(Player::mCash, 20000);
    EXPECT_GE(tv::Log::CountCaptured("Main.dat"), 1);
    tv::Log::EndCapture();
}

TEST_F(PlayerTest, AFailedVersionFileDoesNotStopTheMainFile) {
    // A folder in the place of the temporary file makes the write of Version.dat fail, while
    // Main.dat has nothing in its way.
    ASSERT_TRUE(tv::Files::MakeDirs(mFolder.Path() + "Version.dat.tmp"));
    Player::mTutorial = true;
    Player::mCash = 4321;
    tv::Log::BeginCapture();
    // The result reports the failure of one file, yet the other must have been written, or the
    // load below would give 20000.
    EXPECT_FALSE(Player::Save());
    EXPECT_GE(tv::Log::CountCaptured("Version.dat"), 1);
    tv::Log::EndCapture();
    Player::ResetToDefaults();
    Player::Load();
    EXPECT_EQ(Player::mCash, 4321);
}

TEST_F(PlayerTest, LevelUps) {
    // 50 of the 120 points pay for level 2, and 70 remain towards the next step of 2 x 50 = 100.
    Player::SetPoints(120);
    EXPECT_EQ(Player::mLevel, 2);
    EXPECT_EQ(Player::mPointsLevelUp, 70);
    EXPECT_EQ(Player::mPointsLevelUpStep, 100);
    EXPECT_TRUE(Player::mInfoLevel);
    Player::SetPoints(0);
    EXPECT_EQ(Player::mLevel, 2);
    // 70 + 30 meets the step of 100 exactly, which is enough for level 3 with nothing left over.
    // mPoints is the running total, 120 + 30, and is not reduced by a level gained.
    Player::SetPoints(30);
    EXPECT_EQ(Player::mLevel, 3);
    EXPECT_EQ(Player::mPointsLevelUp, 0);
    EXPECT_EQ(Player::mPointsLevelUpStep, 150);
    EXPECT_EQ(Player::mPoints, 150);
    EXPECT_EQ(Achievement::mPlayerPoints->mCount, 150);
}

TEST_F(PlayerTest, OneGainRaisesEveryLevelItPasses) {
    Player::SetPoints(200); // 50 to level 2, 100 to level 3
    EXPECT_EQ(Player::mLevel, 3);
    EXPECT_EQ(Player::mPointsLevelUp, 50);
    EXPECT_EQ(Player::mPointsLevelUpStep, 150);

    Player::ResetToDefaults();
    // Init has to make the same climb for points that came from a file. The first four steps pay
    // for levels 2 to 5, and the last 10 points remain against a step of 5 x 50 = 250.
    Player::mPointsLevelUp = 50 + 100 + 150 + 200 + 10; // loaded before Init
    Player::Init();
    EXPECT_EQ(Player::mLevel, 5);
    EXPECT_EQ(Player::mPointsLevelUp, 10);
    EXPECT_EQ(Player::mPointsLevelUpStep, 250);
}

TEST_F(PlayerTest, HugeNumbersDoNotOverflow) {
    // With the step at INT_MAX, a gain of INT_MAX buys exactly one level. The next step would be
    // about five times INT_MAX, so it is held at the limit instead of wrapping to a negative
    // number.
    Player::mLevel = INT_MAX / 10;
    Player::mPointsLevelUpStep = INT_MAX;
    Player::SetPoints(INT_MAX);
    EXPECT_EQ(Player::mPoints, INT_MAX);
    EXPECT_EQ(Player::mLevel, INT_MAX / 10 + 1);
    EXPECT_EQ(Player::mPointsLevelUpStep, INT_MAX) << "level x 50 is clamped";
    EXPECT_GE(Player::mPointsLevelUp, 0);

    Player::ResetToDefaults();
    // Reaching level n + 1 costs 25 x n x (n + 1) points in total, so this gain ends above level
    // 9000. The checks below ask for less: a high level, a positive step and a remainder smaller
    // than the step.
    Player::SetPoints(INT_MAX); // from level 1: many levels at once, ends
    EXPECT_GT(Player::mLevel, 100);
    EXPECT_LT(Player::mPointsLevelUp, Player::mPointsLevelUpStep);
    EXPECT_GT(Player::mPointsLevelUpStep, 0);

    // Five below the limit, a gain of 1000 stops at INT_MAX.
    Player::mCash = INT_MAX - 5;
    Player::SetCash(1000, 1000);
    EXPECT_EQ(Player::mCash, INT_MAX);
    // The lower edge holds in the same way: INT_MIN + 1 - 10 stops at INT_MIN. A change during
    // play may take a balance below 0, while loading raises a negative one to 0.
    Player::mCoins = INT_MIN + 1;
    Player::SetCoins(-10);
    EXPECT_EQ(Player::mCoins, INT_MIN);
}

TEST_F(PlayerTest, CashAndCoins) {
    struct Case {
        int value, noAchievement, cashAfter, counted, refreshes;
    };
    // A loss is taken but not counted. In row two 1000 + 200 are added and just the 1000 counts
    // for the achievement. In row three -1 is a switch and not an amount: the 1000 is added, with
    // no count and no refresh.
    const Case cases[] = {
        {-500, 0, 19500, 0, 1},
        {1000, 200, 21200, 1000, 1},
        {1000, -1, 21000, 0, 0},
    };
    for (const auto& c : cases) {
        // Each row starts from the same balance and cleared counts, so the rows do not depend on
        // their order.
        Player::mCash = 20000;
        Achievement::mCash->mCount = 0;
        mTopRefreshes = 0;
        Player::SetCash(c.value, c.noAchievement);
        EXPECT_EQ(Player::mCash, c.cashAfter) << c.value << "," << c.noAchievement;
        EXPECT_EQ(Achievement::mCash->mCount, c.counted) << c.value << "," << c.noAchievement;
        EXPECT_EQ(mTopRefreshes, c.refreshes) << c.value << "," << c.noAchievement;
    }
    Player::SetCoins(-3);
    EXPECT_EQ(Player::mCoins, 22);
    EXPECT_EQ(Achievement::mCoins->mCount, 0);
    Player::SetCoins(5);
    EXPECT_EQ(Player::mCoins, 27);
    EXPECT_EQ(Achievement::mCoins->mCount, 5);
}

TEST_F(PlayerTest, BuyByCoins) {
    int bought = 0, declined = 0;
    // One coin short of the price: nothing is taken and the decline answer is called at once. With
    // exactly 10 the purchase goes through and leaves 0.
    Player::mCoins = 9;
    Player::BuyByCoins(10, [&] { ++bought; }, [&] { ++declined; });
    EXPECT_EQ(Player::mCoins, 9);
    EXPECT_EQ(bought, 0);
    EXPECT_EQ(declined, 1);

    Player::mCoins = 10;
    Player::BuyByCoins(10, [&] { ++bought; }, [&] { ++declined; });
    EXPECT_EQ(Player::mCoins, 0);
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(declined, 1);
    // The decline answer outlives the call of BuyByCoins, even one that ended in a purchase, so it
    // can still be given later.
    Player::OnBuyMoreCoinsResignation();
    EXPECT_EQ(declined, 2) << "the kept decline answer";
}

TEST_F(PlayerTest, StatisticsAndHighscore) {
    auto order = std::make_shared<Order>();
    order->mCar = CarState::Car_4;
    Player::SetOrder(order);
    EXPECT_EQ(Achievement::mServices->mCount, 1);
    EXPECT_EQ(Achievement::mServicesCar4->mCount, 1);
    for (auto* other : {&Achievement::mServicesCar1, &Achievement::mServicesCar2, &Achievement::mServicesCar3,
                        &Achievement::mServicesCar5, &Achievement::mServicesCar6})
        EXPECT_EQ((*other)->mCount, 0);
    // An order without a car still counts as a service, which brings the total to 2.
    order->mCar = CarState::None;
    Player::SetOrder(order);
    EXPECT_EQ(Achievement::mServices->mCount, 2);

    Player::SetWorkshopRank(3);
    Player::SetTask();
    Player::SetAuction();
    // A null argument still counts as one repair, and below as one replacement.
    Player::SetRepaired(nullptr);
    Player::SetReplaced(nullptr);
    Player::SetVulcanized();
    EXPECT_EQ(Player::mWorkshopBonus, 3);
    EXPECT_EQ(Achievement::mRepaired->mCount, 1);
    EXPECT_EQ(Achievement::mReplaced->mCount, 1);
    EXPECT_EQ(Achievement::mVulcanized->mCount, 1);
    // Each rank weighs 1000, so rank 3 gives 3000. The other calls add 40, for 3040 in all.
    EXPECT_EQ(Player::GetHighscore(), 1000 * 3 + 20 + 10 + 5 * 2);
    EXPECT_EQ(Achievement::mHighscore->mCount, Player::GetHighscore());
}

TEST_F(PlayerTest, PopUpsOneAtATime) {
    int levels = 0;
    std::vector<std::shared_ptr<Task>> tasks;
    std::vector<std::shared_ptr<Achievement>> trophies;
    bool panel = false;
    Player::isPanelShown = [&] { return panel; };
    Player::onShowLevel = [&] { ++levels; };
    Player::onShowTask = [&](const std::shared_ptr<Task>& t) { tasks.push_back(t); };
    Player::onShowAchievement = [&](const std::shared_ptr<Achievement>& a) { trophies.push_back(a); };

    auto task = std::make_shared<Task>();
    task->mShowing = true;
    Task::mList.push_back(task);
    Player::mInfoLevel = true;
    Player::mInfoTask = true;

    // The level and the task are both due, and one call shows one pop-up. The level comes first,
    // so the task has to wait.
    Player::ShowInfo();
    EXPECT_EQ(levels, 1);
    EXPECT_TRUE(tasks.empty());

    Player::mInfoLevel = false; // the level panel cleared it when it opened
    panel = true;
    Player::ShowInfo();
    EXPECT_TRUE(tasks.empty()) << "never over an open panel";
    panel = false;
    Player::mMiniGame = true;
    Player::ShowInfo();
    EXPECT_TRUE(tasks.empty()) << "never over a mini-game";
    Player::mMiniGame = false;

    // Showing the task clears its own mShowing but leaves mInfoTask set, since another task might
    // be waiting. It takes a later call that finds none to clear that flag.
    Player::ShowInfo();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_FALSE(task->mShowing);
    EXPECT_TRUE(Player::mInfoTask);

    // Nothing is left to show, so this call ends the task round. A task still marked as new then
    // sets mNewTasks and calls onSetNewTop.
    task->mNew = true;
    Player::ShowInfo();
    EXPECT_FALSE(Player::mInfoTask);
    EXPECT_TRUE(Player::mNewTasks);
    EXPECT_EQ(mTopNew, 1);

    // A trophy reached by counting.
    Player::SetCoins(5000);
    // Counting marks the achievement as done and raises the flag, but the pop-up itself waits for
    // ShowInfo.
    EXPECT_TRUE(Player::mInfoAchievement);
    EXPECT_TRUE(Achievement::mCoins->mDone);
    std::string reported;
    Player::onReportAchievement = [&](const std::string& id, int value) { reported = id + "/" + std::to_string(value); };
    // The test gives the achievement an id, so that there is one to report. The value sent with it
    // is 100, not the 5000 coins counted.
    AchievementData::SetId(AchievementState::Coins, "coins-id");
    Player::ShowInfo();
    ASSERT_EQ(trophies.size(), 1u);
    EXPECT_EQ(trophies[0], Achievement::mCoins);
    EXPECT_EQ(reported, "coins-id/100");
    Player::ShowInfo();
    EXPECT_FALSE(Player::mInfoAchievement);
    Player::SetCoins(1);
    EXPECT_FALSE(Achievement::mCoins->mShowing) << "a trophy is won once";
}

TEST_F(PlayerTest, QualityOutsideTheRangeDoesNothing) {
    std::vector<int> applied;
    Player::onApplyQuality = [&](int q) { applied.push_back(q); };
    // -1 and 3 lie just outside the range 0 to 2. They are dropped without a call, not moved to
    // the nearest valid value.
    for (int q : {-1, 0, 1, 2, 3}) {
        Player::mQuality = q;
        Player::SetQuality();
    }
    EXPECT_EQ(applied, (std::vector<int>{0, 1, 2}));
}

TEST_F(PlayerTest, DumpSectionHoldsEveryField) {
    Player::RegisterDump();
    // Changed after registering, so the check also shows that the section is read when the dump is
    // collected.
    Player::mCash = 777;
    const nlohmann::json j = tv::Dump::Collect()["player"];
    EXPECT_EQ(j["mCash"], 777);
    EXPECT_EQ(j["mVersion"], "1.0");
    for (const char* key : {"mCoins", "mLevel", "mPoints", "mPointsLevelUp", "mPointsLevelUpStep", "mLevelStep",
                            "mWorkshopBonus", "mMusic", "mSound", "mQuality", "mWorkshop", "mCar", "mInfoLevel",
                            "mInfoTask", "mInfoAchievement", "mTutorial", "mTutorialFanBelt", "mMiniGame",
                            "mDetachByWrench", "mTime", "mFacebook", "mRank", "mAdvertising", "mNewTasks",
                            "mNewOrders", "mNewAuctions"})
        EXPECT_TRUE(j.contains(key)) << key;
    // The registration would outlive this test, so the section is taken out again.
    tv::Dump::Unregister("player");
}

TEST_F(PlayerTest, LicencesOfAFreshCareer) {
    LicenceData::Init();
    // A second Init must leave six licences, not twelve.
    LicenceData::Init();
    ASSERT_EQ(LicenceData::mList.size(), 6u);
    Career::Init();
    ASSERT_EQ(Career::mLicences.size(), 6u);
    for (const auto& l : Career::mLicences) EXPECT_EQ(l->mBought, l->mData->mCode == "L1") << l->mData->mCode;
    // A licence that is not in the list gives null, so a caller has to check before using the
    // result.
    EXPECT_EQ(Career::GetLicence(LicenceState::Licence7), nullptr);
    EXPECT_TRUE(Career::CheckLicenceBought(CarState::C_1));
    EXPECT_FALSE(Career::CheckLicenceBought(CarState::Car_6));

    Career::GetLicence(LicenceState::Licence3)->mBought = true;
    Career::Save();
    // Licences that are not bought are left out of the file: L1 and L3 appear, the other four do
    // not.
    EXPECT_EQ(Plain("Career.dat"), "|Licences^L1:1^L3:1|Workshop^Main:1^Toolbox:1^Vulcanization:1|Tools|X");
    // Cleared in memory, so that the true read back below must come from the file.
    Career::GetLicence(LicenceState::Licence3)->mBought = false;
    Career::Load();
    EXPECT_TRUE(Career::GetLicence(LicenceState::Licence3)->mBought);
    EXPECT_FALSE(Career::GetLicence(LicenceState::Licence2)->mBought);
    Career::GetLicence(LicenceState::Licence3)->mBought = false;
}

TEST_F(PlayerTest, StatisticsFileRoundTrip) {
    Achievement::mCash->mCount = 12500;
    Achievement::mTasks->mShowing = true;
    Achievement::mTasks->mDone = true;
    Achievement::Save();
    const std::string text = Plain("Achievements.dat");
    // The record holds a code, the count and two flags.
    EXPECT_NE(text.find("^Achievement:S4:12500:0:0"), std::string::npos) << text;
    Achievement::mCash->mCount = 0;
    Achievement::mTasks->mShowing = Achievement::mTasks->mDone = false;
    Achievement::Load();
    // SetUp has already loaded once, so a load that appended its entries would show more than 17.
    EXPECT_EQ(Achievement::mList.size(), 17u);
    EXPECT_EQ(Achievement::mCash->mCount, 12500);
    EXPECT_TRUE(Achievement::mTasks->mShowing);
    EXPECT_TRUE(Achievement::mTasks->mDone);
}

} // namespace
