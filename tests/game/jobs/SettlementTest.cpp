#include "SettleTestSupport.h"
#include "game/jobs/PanelEndOrder.h"
#include "game/platform/Native.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class Settlement : public JobPanelsFixture {
protected:
    void SetUp() override {
        JobPanelsFixture::SetUp();
        panel = Interface::mPanelEndOrder.get();
        ASSERT_NE(panel, nullptr);
        mRank = Achievement::mWorkshopRank;
        Achievement::mWorkshopRank = std::make_shared<Achievement>(nullptr);
        Achievement::mWorkshopRank->mCount = 15;
    }
    void TearDown() override {
        Achievement::mWorkshopRank = mRank;
        JobPanelsFixture::TearDown();
    }

    // The job on the lift, settled up to the shown OK button.
    void Open(const std::shared_ptr<Order>& job) {
        OrderLift::SetOrder(job);
        panel->Set();
        panel->Show();
        for (int i = 0; i < 200 && !Ok()->activeSelf(); ++i) Frame();
        ASSERT_TRUE(Ok()->activeSelf());
    }
    tv::SceneObject* Ok() const { return panel->gameObject()->Find("ButtonOk"); }

    PanelEndOrder* panel = nullptr;
    std::shared_ptr<Achievement> mRank;
};

TEST_F(Settlement, ClientJobPaysItsTotalOnceAndLeavesTheLift) {
    auto job = Job(OrderState::Client, 1234);
    job->mTime = 20.5f;
    auto parked = Job(OrderState::Client, 77);
    ParkingList::Add(parked);
    Data::onSaveGame = [saves = mSaves] {
        ++*saves;
        Order::Save();
    };
    Open(job);
    EXPECT_EQ(panel->mWorkshopTotal, 185);
    EXPECT_EQ(panel->mTimeTotal, 20);
    EXPECT_EQ(panel->mTotal, 1439);
    EXPECT_EQ(panel->mTotalCount->text, "$1.439");
    EXPECT_EQ(panel->mPointsCount->text, "30");

    const int cash = Player::mCash;
    const int points = Player::mPoints;
    Tap(Ok());
    Settle();
    EXPECT_EQ(Player::mCash, cash + 1439);
    EXPECT_EQ(Player::mPoints, points + 30);
    EXPECT_EQ(OrderLift::mOrder, nullptr);
    EXPECT_EQ(*mSaves, 1);
    EXPECT_FALSE(panel->IsListed());
    // The jobs file written by the save holds the parked job and not the settled one.
    ParkingList::Clear();
    Order::Load();
    ASSERT_EQ(ParkingList::mItems.size(), 1u);
    EXPECT_EQ(ParkingList::mItems[0]->mCash, 77);
    EXPECT_EQ(OrderLift::mOrder, nullptr);
    for (const auto& listed : Order::mList) EXPECT_NE(listed->mCash, 1234);

    // Every way out again, with the bike gone: nothing more is paid or saved.
    panel->onAccept();
    panel->onAcceptPremium();
    panel->onAddToColection();
    Settle();
    EXPECT_EQ(Player::mCash, cash + 1439);
    EXPECT_EQ(Player::mPoints, points + 30);
    EXPECT_EQ(*mSaves, 1);
}

TEST_F(Settlement, AWayOutWorksOnlyForTheBikeStillOnTheLift) {
    auto settled = Job(OrderState::Client, 500);
    Open(settled);
    auto next = Job(OrderState::Client, 800);
    OrderLift::SetOrder(next);  // the settled bike left the lift some other way
    const int cash = Player::mCash;
    panel->onAccept();
    panel->onAcceptPremium();
    EXPECT_EQ(Player::mCash, cash);
    EXPECT_EQ(OrderLift::mOrder, next);
    EXPECT_EQ(*mSaves, 0);
}

// The double pay's single amount is paid at once; the second earnings (positive ones only) follow
// only when the one video started for them finishes. A second answer, or a second tap, adds nothing.
TEST_F(Settlement, DoublePayAddsTheSecondEarningsOnlyOnAFinishedVideo) {
    struct Case {
        const char* name;
        OrderState type;
        int cash, price, costs;
        tv::AdResult result;
        int atOnce, paid;
    } cases[] = {
        {"client finished", OrderState::Client, 1234, 0, 0, tv::AdResult::Finished, 1419, 2 * (1234 + 185)},
        {"client skipped", OrderState::Client, 1234, 0, 0, tv::AdResult::Skipped, 1419, 1419},
        {"client failed", OrderState::Client, 1234, 0, 0, tv::AdResult::Failed, 1419, 1419},
        // Sale 3000, profit 1000, bonus 150.
        {"auction profit", OrderState::Auction, 500, 2500, 2000, tv::AdResult::Finished, 3150, 3150 + 1150},
        {"auction profit skipped", OrderState::Auction, 500, 2500, 2000, tv::AdResult::Skipped, 3150, 3150},
        // Sale 3000 at a loss of 100: the sale, and no second loss.
        {"auction loss", OrderState::Auction, 500, 2500, 3100, tv::AdResult::Finished, 3000, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Native::mGiftType = GiftState::Coins;
        Native::mGiftCount = 0;
        Open(Job(c.type, c.cash, c.price, c.costs));
        const int cash = Player::mCash;
        const int saves = *mSaves;
        const int videos = Native::mVideosShown;
        panel->onAcceptPremium();
        EXPECT_EQ(Player::mCash, cash + c.atOnce);
        EXPECT_EQ(*mSaves, saves + 1);
        EXPECT_EQ(Native::mVideosShown, videos + 1) << "one video";
        EXPECT_TRUE(PanelEndOrder::DoublePayWaiting());
        tv::PlatformServices::QueueAdResult(c.result);
        Settle();
        EXPECT_EQ(Player::mCash, cash + c.paid);
        EXPECT_EQ(*mSaves, saves + (c.paid != c.atOnce ? 2 : 1));
        EXPECT_FALSE(PanelEndOrder::DoublePayWaiting());
        EXPECT_EQ(OrderLift::mOrder, nullptr);
        tv::PlatformServices::QueueAdResult(tv::AdResult::Finished);
        panel->onAcceptPremium();
        EXPECT_EQ(Player::mCash, cash + c.paid);
        EXPECT_EQ(Native::mVideosShown, videos + 1);
    }
}

// The answer to a later video (the double pay's never came) pays no second earnings.
TEST_F(Settlement, DoublePayIgnoresTheAnswerOfALaterVideo) {
    Native::mGiftType = GiftState::Coins;
    Native::mGiftCount = 0;
    Open(Job(OrderState::Client, 1234));
    const int cash = Player::mCash;
    panel->onAcceptPremium();
    EXPECT_EQ(Player::mCash, cash + 1419);
    Native::AdShowRevardedVideo();
    tv::PlatformServices::QueueAdResult(tv::AdResult::Finished);
    Settle();
    EXPECT_EQ(Player::mCash, cash + 1419);
    EXPECT_FALSE(PanelEndOrder::DoublePayWaiting());
}

// The double-pay button's network test pings the address of the platform settings.
TEST_F(Settlement, TheNetworkTestPingsTheAddressOfThePlatformSettings) {
    const std::filesystem::path settings = mDir.path() / "Platform.json";
    std::ofstream(settings) << R"({"common": {"pingAddress": "10.1.2.3"}})";
    ASSERT_TRUE(tv::PlatformServices::LoadSettings(settings.string()));
    tv::PlatformServices::ClearCalls();
    Open(Job(OrderState::Client, 100));
    std::vector<std::string> pinged;
    for (const auto& call : tv::PlatformServices::Calls())
        if (call.service == "Ping" && call.method == "Start") pinged.push_back(call.args.at(0));
    EXPECT_EQ(pinged, std::vector<std::string>{"10.1.2.3"});
    tv::PlatformServices::ForgetSettings();
}

TEST_F(Settlement, AddingToTheCollectionPaysTheFullPointsAndNoCash) {
    auto job = Job(OrderState::Auction, 400, 2000, 1500);
    job->mPlayerPoints = 77;
    Open(job);
    auto* add = panel->AddToCollectionButton.get();
    ASSERT_TRUE(add->interactable);
    const int cash = Player::mCash;
    const int points = Player::mPoints;
    Tap(add->gameObject());
    Settle();
    EXPECT_EQ(Player::mCash, cash);
    EXPECT_EQ(Player::mPoints, points + 77);
    ASSERT_EQ(PrivateGarageData::Cars.size(), 1u);
    EXPECT_EQ(PrivateGarageData::Values, std::vector<int>{900 + 135});
    EXPECT_EQ(OrderLift::mOrder, nullptr);
    EXPECT_EQ(*mSaves, 1);

    // The collection is full now: the next auction job cannot be added.
    Open(Job(OrderState::Auction, 400, 2000, 1500));
    EXPECT_FALSE(panel->AddToCollectionButton->interactable);
    panel->onAddToColection();
    EXPECT_EQ(PrivateGarageData::Cars.size(), 1u);
    EXPECT_NE(OrderLift::mOrder, nullptr);
    // The collection itself never refuses a bike; only the offer depends on its room.
    PrivateGarageData::ADDToGarage(CarState::Car_2, tv::Color(1, 0, 0, 1), 10);
    EXPECT_EQ(PrivateGarageData::Cars.size(), 2u);
}

TEST_F(Settlement, CountsOneFigureAtATimeInEighths) {
    auto job = Job(OrderState::Auction, 0, 1000, 1100);  // a loss of 100
    job->mPlayerPoints = 0;
    OrderLift::SetOrder(job);
    panel->Set();
    EXPECT_EQ(panel->SetCounter(-1, 100, nullptr), 12);
    EXPECT_EQ(panel->SetCounter(90, 100, nullptr), 100);
    EXPECT_EQ(panel->SetCounter(0, -100, panel->mProfitCount.get()), -13);
    EXPECT_EQ(panel->mProfitCount->text, "-$13");
    EXPECT_EQ(panel->SetCounter(-91, -100, nullptr), -100);
    EXPECT_EQ(panel->SetCounter(5, 0, panel->mTotalCount.get()), 0);
    EXPECT_EQ(panel->mTotalCount->text, "$0");
    EXPECT_EQ(PanelEndOrder::Bonus(1234, 15), 185);
    EXPECT_EQ(panel->mWorkshopTotal, 0);
    EXPECT_EQ(panel->mTotal, 1000);
}

}  // namespace
