/*
 * Drives the auction board through its life: jobs appear as items, UpdateTime counts their time
 * down, new jobs are generated, and opening or closing the panel changes what is shown and marked
 * as new. Much of the state is static, in Order, AuctionBoard and Player, so the tests set timers
 * by hand and call UpdateTime directly for one tick at a time.
 */
#include "BoardsTestSupport.h"

#include "game/core/Helper.h"
#include "game/jobs/PanelAuction.h"
#include "game/ui/PanelTop.h"

namespace {

using AuctionBoardPanel = BoardsFixture;

TEST_F(AuctionBoardPanel, EntriesShowTheAuctionJobsInDisplayOrder) {
    auto a = Job(OrderState::Auction, 700);
    auto b = Job(OrderState::Auction, 900);
    auto c = Job(OrderState::Auction, 100); // less time than every listed one: first
    EXPECT_EQ(ShownJobs<AuctionItem>(auctions->mItemsContent.get()), (std::vector<std::shared_ptr<Order>>{c, a, b}));
    for (AuctionItem* item : Shown<AuctionItem>(auctions->mItemsContent.get())) {
        const Order& job = *item->mOrder;
        EXPECT_EQ(item->mCash->text, Helper::ToCash(job.mPrice));
        EXPECT_EQ(item->mPoints->text, std::to_string(job.mPlayerPoints));
        EXPECT_EQ(item->mTime->text, Helper::ToMinutesTime(job.mAvailableTime));
        EXPECT_EQ(item->mCondition->text, job.GetConditionPercent());
        EXPECT_EQ(item->mBackground->color, Content::mColorNew);
        tv::SceneObject* bike = item->mCarRect->gameObject()->GetChild(0);
        ASSERT_NE(bike, nullptr);
        EXPECT_EQ(bike->name, "UI" + ToString(job.mCar));
        EXPECT_EQ(Active(ServiceIcon(item->mServices, UnitState::Wheel)), job.GetUnits(UnitState::Wheel) > 0);
        EXPECT_EQ(Active(ServiceIcon(item->mServices, UnitState::Engine)), job.GetUnits(UnitState::Engine) > 0);
    }
    EXPECT_EQ(tv::Log::CountCaptured("Not found"), 0);
}

TEST_F(AuctionBoardPanel, TheFirstExpiryAfterCreationAddsNothingThenJobsCome) {
    // A new page, as the workshop scene makes it.
    AuctionBoard::firstrun = false;
    // Awake sets firstrun, which makes the first expiry only restart the timer.
    auctions->Awake();
    EXPECT_TRUE(AuctionBoard::firstrun);
    // One tick is enough to use up a timer of 1. The timer is then reloaded with 20 or more, so it
    // must be set to 1 again for the second expiry.
    Order::mGenerateTimeAuction = 1;
    auctions->UpdateTime();
    EXPECT_TRUE(auctions->mItems.empty());
    EXPECT_GE(Order::mGenerateTimeAuction, 20);
    Order::mGenerateTimeAuction = 1;
    auctions->UpdateTime();
    ASSERT_EQ(auctions->mItems.size(), 1u);
    EXPECT_EQ(auctions->mItems[0]->mOrder->mType, OrderState::Auction);
}

TEST_F(AuctionBoardPanel, APausedAuctionJobHoldsItsTimeAndAnExpiredOneLeaves) {
    // Far from expiring, so no generated job joins the two under test.
    Order::mGenerateTimeAuction = 50;
    auto paused = Job(OrderState::Auction, 1);
    auto expiring = Job(OrderState::Auction, 1);
    // Taken before the tick: an expired item is moved to the pool, not destroyed, so the pointer
    // still works for the check below.
    AuctionItem* gone = auctions->mItems[1].get();
    auctions->mItems[0]->SetTiming(false);
    auctions->UpdateTime();
    EXPECT_EQ(ShownJobs<AuctionItem>(auctions->mItemsContent.get()), (std::vector<std::shared_ptr<Order>>{paused}));
    EXPECT_EQ(paused->mAvailableTime, 1);
    EXPECT_EQ(std::count(Order::mList.begin(), Order::mList.end(), expiring), 0);
    EXPECT_EQ(gone->gameObject()->parent()->name, "Pool");
    auctions->Remove(paused); // lost at auction
    EXPECT_TRUE(auctions->mItems.empty());
    EXPECT_TRUE(Order::mList.empty());
}

TEST_F(AuctionBoardPanel, OpeningRevealsOneThenFiveAFrameAndClosingClearsTheMarks) {
    // Six jobs fit the reveal exactly: 1 on opening plus 5 in the next frame.
    for (int i = 0; i < 6; ++i) Job(OrderState::Auction, 600 + i);
    auctions->Show();
    auto active = [&] {
        int n = 0;
        for (auto& ref : auctions->mItems) n += ref->gameObject()->activeSelf();
        return n;
    };
    // All items are switched off so that the count comes from the next Show alone.
    for (auto& ref : auctions->mItems) ref->gameObject()->SetActive(false);
    auctions->Show();
    EXPECT_EQ(active(), 1);
    Frame();
    EXPECT_EQ(active(), 6);

    Settle();
    Tap(auctions->mItems[2]->gameObject());
    EXPECT_FALSE(auctions->mItems[2]->mOrder->mNew);
    EXPECT_EQ(auctions->mItems[2]->mBackground->color, tv::Color(1, 1, 1, 1));
    EXPECT_TRUE(Interface::mPanelAuction->gameObject()->activeSelf());

    // One item was tapped above, so the other five lose their mark here.
    auctions->Hide();
    for (auto& ref : auctions->mItems) {
        EXPECT_FALSE(ref->mOrder->mNew);
        EXPECT_EQ(ref->mBackground->color, tv::Color(1, 1, 1, 1));
    }
    EXPECT_FALSE(Player::mNewAuctions);
    EXPECT_EQ(Interface::mPanelTop->mButtonIcon[4]->color, tv::Color(1, 1, 1, 1));
}

} // namespace
