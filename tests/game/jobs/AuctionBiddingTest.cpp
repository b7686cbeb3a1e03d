#include "SettleTestSupport.h"

#include "engine/core/Random.h"
#include "game/jobs/PanelAuction.h"
#include "game/jobs/PanelAuctions.h"
#include "game/ui/PanelQuestion.h"

namespace {

class Bidding : public JobPanelsFixture {
protected:
    void SetUp() override {
        JobPanelsFixture::SetUp();
        panel = Interface::mPanelAuction.get();
        ASSERT_NE(panel, nullptr);
        tv::Random::Seed(11);
    }

    // An auction job on the board with its bidding dialog filled.
    std::shared_ptr<Order> Auction(int price) {
        auto job = Job(OrderState::Auction, 300, price);
        job->mAvailableTime = 600;
        AuctionBoard::Add(job);
        panel->Set(job, nullptr);
        return job;
    }
    // Game seconds, frame by frame.
    static void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.02f) Frame();
    }
    static bool OnBoard(const std::shared_ptr<Order>& job) { return AuctionBoard::Find(job.get()) != nullptr; }
    static void Answer(bool yes) {
        PanelQuestion* q = Interface::mPanelQuestion.get();
        ASSERT_TRUE(q->IsListed());
        if (yes) q->OnYes();
        else q->OnNo();
        Settle();
    }

    static void ClearJobs() {
        OrderLift::RemoveCar();
        ParkingList::Clear();
        AuctionBoard::Reset();
        OrderBoard::Clear();
        Order::mList.clear();
    }

    PanelAuction* panel = nullptr;
};

TEST_F(Bidding, OpeningFiguresAndTheFirstRivalBidComeWithShow) {
    auto job = Auction(1000);
    panel->SetPrices(1000, 1050, 900);
    EXPECT_EQ(panel->mPrice, 500);
    EXPECT_EQ(panel->mBitUpClientPrice, 90);
    EXPECT_EQ(panel->mBitUpPlayerPrice, 40);
    EXPECT_FALSE(panel->ClientBidPending());
    EXPECT_EQ(panel->mPrice, 500);
    panel->Show();
    EXPECT_EQ(panel->mPrice, 590);
    EXPECT_NE(panel->mWhoBitUp, 0);
    EXPECT_TRUE(panel->ClientBidPending());
    EXPECT_FALSE(AuctionBoard::Find(job.get())->mTiminig);

    // A rival's raise past its maximum is cut to it.
    panel->mWhoBitUp = 1;
    panel->mPrice = 880;
    panel->mClient2MaxPrice = 900;
    panel->mPrice += panel->mBitUpClientPrice;
    panel->SetBitUp(2);
    EXPECT_EQ(panel->mPrice, 900);
}

TEST_F(Bidding, NoBidLandsAfterThePanelClosed) {
    auto job = Auction(1000);
    panel->SetPrices(1000, 1090, 1080);
    panel->Show();
    ASSERT_TRUE(panel->ClientBidPending());
    const int price = panel->mPrice;
    panel->onCancel();
    EXPECT_FALSE(panel->ClientBidPending());
    Run(10.0f);
    EXPECT_EQ(panel->mPrice, price);
    EXPECT_FALSE(OnBoard(job));
    EXPECT_FALSE(panel->IsListed());

    // Hidden by the coin question: the rivals wait for the answer.
    auto second = Auction(1000);
    panel->SetPrices(1000, 1090, 1080);
    panel->Show();
    const int before = panel->mPrice;
    panel->onCoins();
    Run(10.0f);
    EXPECT_EQ(panel->mPrice, before);
    EXPECT_FALSE(panel->ClientBidPending());
    EXPECT_TRUE(OnBoard(second));
}

TEST_F(Bidding, OutbiddingBothRivalsWinsAndPutsTheBikeOnTheLift) {
    auto job = Auction(2000);
    panel->SetPrices(2000, 2100, 1900);
    panel->Show();
    const int cash = Player::mCash;
    for (int i = 0; i < 2000 && panel->IsListed() && !panel->IsHiding(); ++i) {
        if (panel->mBidUp->interactable) panel->onBidUp();
        Frame();
    }
    EXPECT_EQ(panel->mWhoBitUp, 0);
    const int paid = panel->mPrice;
    EXPECT_GT(paid, 2100);
    EXPECT_EQ(Player::mCash, cash - paid);
    EXPECT_EQ(job->mCosts, paid);
    Settle();
    Answer(true);
    EXPECT_EQ(OrderLift::mOrder, job);
    EXPECT_FALSE(OnBoard(job));
    // The answer is spent with the job.
    panel->SetCar();
    panel->onNo();
    EXPECT_TRUE(ParkingList::mItems.empty());
}

TEST_F(Bidding, ALostAuctionLeavesTheBoardAndTheLift) {
    auto lifted = Job(OrderState::Client, 100);
    OrderLift::SetOrder(lifted);
    auto job = Auction(2000);
    panel->Show();
    const int cash = Player::mCash;
    Run(60.0f);
    EXPECT_NE(panel->mWhoBitUp, 0);
    EXPECT_FALSE(OnBoard(job));
    EXPECT_EQ(OrderLift::mOrder, lifted);
    EXPECT_EQ(Player::mCash, cash);
    EXPECT_FALSE(panel->IsListed());
    EXPECT_TRUE(ParkingList::mItems.empty());
}

TEST_F(Bidding, AWonAuctionWithABikeOnTheLiftParksOneOfThem) {
    struct Case {
        bool replace;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replace ? "replace" : "keep");
        ParkingList::Clear();
        auto lifted = Job(OrderState::Client, 100);
        OrderLift::SetOrder(lifted);
        auto job = Auction(10);  // so cheap that no rival bids: won on the first frame
        panel->Show();
        Settle();
        Answer(true);       // to the lift
        Answer(c.replace);  // replace the bike there?
        EXPECT_EQ(OrderLift::mOrder, c.replace ? job : lifted);
        ASSERT_EQ(ParkingList::mItems.size(), 1u);
        EXPECT_EQ(ParkingList::mItems[0], c.replace ? lifted : job);
        EXPECT_EQ(ParkingList::mItems[0]->mStatus, OrderStatusState::Parking);
        EXPECT_FALSE(OnBoard(job));
    }
}

// The win parks the job in the step that pays for it: a save at the question after the win, or
// at the lift question after it, finds the bike parked and no auction open, and the jobs file
// read again gives it back there.
TEST_F(Bidding, AWonAuctionIsParkedWhileItsQuestionsAreOpen) {
    struct Case {
        const char* name;
        bool lifted;   // a bike stands on the lift
        bool byCoins;  // bought outright
        int answers;   // questions answered after the win, before the save
    } cases[] = {
        {"won, at the question", false, false, 0},
        {"won, at the lift question", true, false, 1},
        {"bought for coins, at the lift question", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearJobs();
        std::shared_ptr<Order> lifted;
        if (c.lifted) {
            lifted = Job(OrderState::Client, 100);
            OrderLift::SetOrder(lifted);
        }
        const int cash = Player::mCash;
        auto job = Auction(c.byCoins ? 4560 : 10);
        panel->Show();
        if (c.byCoins) {
            Player::mCoins = 50;
            panel->onCoins();
            Settle();
            Answer(true);
        }
        Settle();
        for (int i = 0; i < c.answers; ++i) Answer(true);
        ASSERT_TRUE(Interface::mPanelQuestion->IsListed());
        EXPECT_EQ(Player::mCash, cash - (c.byCoins ? 0 : 10));
        EXPECT_FALSE(OnBoard(job));
        ASSERT_EQ(ParkingList::mItems.size(), 1u);
        EXPECT_EQ(ParkingList::mItems[0], job);

        ASSERT_TRUE(Order::Save());
        ClearJobs();
        Order::Load();
        EXPECT_TRUE(AuctionBoard::mItems.empty());
        ASSERT_EQ(ParkingList::mItems.size(), 1u);
        EXPECT_EQ(ParkingList::mItems[0]->mType, OrderState::Auction);
        EXPECT_EQ(ParkingList::mItems[0]->mCosts, c.byCoins ? 0 : 10);
        EXPECT_EQ(OrderLift::mOrder != nullptr, c.lifted);
        // The questions left over act on nothing.
        Answer(true);
        EXPECT_EQ(ParkingList::mItems.size(), 1u);
        EXPECT_EQ(Player::mCash, cash - (c.byCoins ? 0 : 10));
    }
}

TEST_F(Bidding, BuyingOutrightForCoinsSkipsTheBidsOrResumesThem) {
    // Too few coins: nothing is paid and the bidding goes on.
    auto job = Auction(4560);
    panel->Show();
    Player::mCoins = 44;
    panel->onCoins();
    Settle();
    Answer(true);
    EXPECT_EQ(Player::mCoins, 44);
    EXPECT_TRUE(panel->IsListed());
    EXPECT_FALSE(panel->mStopped);
    EXPECT_TRUE(OnBoard(job));

    // Enough: 45 coins, no cash, no costs, and the bike comes onto the lift.
    Player::mCoins = 50;
    const int cash = Player::mCash;
    panel->onCoins();
    Settle();
    Answer(true);
    EXPECT_EQ(Player::mCoins, 5);
    EXPECT_EQ(Player::mCash, cash);
    EXPECT_EQ(job->mCosts, 0);
    EXPECT_EQ(OrderLift::mOrder, job);
    EXPECT_FALSE(OnBoard(job));
    Run(10.0f);
    EXPECT_FALSE(panel->IsListed());
    EXPECT_EQ(Player::mCash, cash);
}

}  // namespace
