/*
 * Checks the places a job can be in: the order board, the auction board, the parking list and the
 * lift. A board's UpdateTime is one tick: it lowers the countdown to the next job and the time
 * left on the listed jobs, adds a job when the countdown runs out and drops jobs whose time is up.
 * Jobs on a board are also in Order::mList, so the tests compare the two after changes. Boards,
 * list and countdowns are static, and the tests set the countdowns directly to reach a case in few
 * ticks.
 */
#include "JobsTestSupport.h"
#include "engine/core/Dump.h"

namespace {

using Boards = JobsTest;

// Puts a client job with the given time left on the order board. OpenJob comes first so that the
// job is in Order::mList as well, which the comparison of board and list relies on.
std::shared_ptr<Order> Offer(int available) {
    auto order = JobsTest::OpenJob(OrderState::Client, CarState::C_1);
    order->mAvailableTime = available;
    OrderBoard::Add(order);
    return order;
}

TEST_F(Boards, OrderBoardBringsOffersByItsCountdownUpToSix) {
    tv::Random::Seed(3);
    Order::mGenerateTimeClient = 99;
    OrderBoard::UpdateTime();  // an empty board gets an offer at once
    ASSERT_EQ(OrderBoard::mItems.size(), 1u);
    EXPECT_GE(Order::mGenerateTimeClient, 20);
    EXPECT_LE(Order::mGenerateTimeClient, 29);
    EXPECT_TRUE(Player::mNewOrders);
    ExpectBoardsMatchList();

    // Two ticks take the countdown from 3 to 1 and bring nothing; the third uses it up and adds
    // the second offer.
    Order::mGenerateTimeClient = 3;
    OrderBoard::UpdateTime();
    OrderBoard::UpdateTime();
    EXPECT_EQ(OrderBoard::mItems.size(), 1u);
    EXPECT_EQ(Order::mGenerateTimeClient, 1);
    OrderBoard::UpdateTime();
    EXPECT_EQ(OrderBoard::mItems.size(), 2u);

    while (OrderBoard::mItems.size() < 6) Offer(800);
    // With six offers the board is full and the countdown stands at 1, so an offer can come on the
    // first tick after a place is free.
    Order::mGenerateTimeClient = 1;
    OrderBoard::UpdateTime();
    EXPECT_EQ(OrderBoard::mItems.size(), 6u);
    EXPECT_EQ(Order::mGenerateTimeClient, 1);
    ExpectBoardsMatchList();
}

TEST_F(Boards, OffersExpireUnlessTheirCountdownIsHeld) {
    Order::mGenerateTimeClient = 50;
    auto held = Offer(1);
    auto expiring = Offer(1);
    auto staying = Offer(100);
    // This offer also has one tick left, but with mTiminig off its time stays at 1 and it outlives
    // the tick that removes the other.
    OrderBoard::Find(held.get())->mTiminig = false;
    OrderBoard::UpdateTime();
    EXPECT_EQ(OrderBoard::Find(expiring.get()), nullptr);
    EXPECT_EQ(std::count(Order::mList.begin(), Order::mList.end(), expiring), 0);
    EXPECT_NE(OrderBoard::Find(held.get()), nullptr);
    EXPECT_EQ(held->mAvailableTime, 1);
    EXPECT_EQ(staying->mAvailableTime, 99);
    ExpectBoardsMatchList();

    OrderBoard::Hide();
    EXPECT_FALSE(held->mNew);
    EXPECT_FALSE(Player::mNewOrders);
}

TEST_F(Boards, ANewOfferShowsBeforeTheFirstListedOfferWithMoreTime) {
    auto a = Offer(700);
    auto b = Offer(650);  // before a
    auto c = Offer(900);  // last
    auto d = Offer(600);  // takes the list position of a, the first with more time
    // Offer d goes to index 0, where a stands in mItems, and not to a's index 1 in mDisplay, which
    // would give b, d, a, c. mItems itself keeps the order of arrival.
    EXPECT_EQ(OrderBoard::mDisplay, (std::vector<std::shared_ptr<Order>>{d, b, a, c}));
    EXPECT_EQ(OrderBoard::mItems.front().mOrder, a);
    OrderBoard::Remove(b);
    EXPECT_EQ(OrderBoard::mDisplay, (std::vector<std::shared_ptr<Order>>{d, a, c}));
}

TEST_F(Boards, TutorialBoardHoldsOnlyTheTutorialOffer) {
    Tutorial::mActive = true;
    OrderBoard::UpdateTime();
    ASSERT_EQ(OrderBoard::mItems.size(), 1u);
    auto tutorial = OrderBoard::mItems[0].mOrder;
    EXPECT_EQ(tutorial->mClient, 11);
    EXPECT_FALSE(OrderBoard::mItems[0].mTiminig);
    // Sixty ticks are more than two of the longest countdowns of 29, so a second offer would have
    // come if the tutorial did not prevent it.
    for (int i = 0; i < 60; ++i) OrderBoard::UpdateTime();
    EXPECT_EQ(OrderBoard::mItems.size(), 1u);
    EXPECT_EQ(OrderBoard::mItems[0].mOrder, tutorial);
    Tutorial::mActive = false;
}

TEST_F(Boards, AuctionBoardSkipsItsFirstExpiryAndStandsStillWhenFull) {
    tv::Random::Seed(4);
    // The first time this countdown runs out it only clears firstrun and draws a new countdown.
    // The auction comes with a later expiry, once the tutorial is inactive.
    Order::mGenerateTimeAuction = 1;
    AuctionBoard::UpdateTime();
    EXPECT_TRUE(AuctionBoard::mItems.empty());
    EXPECT_FALSE(AuctionBoard::firstrun);
    EXPECT_GE(Order::mGenerateTimeAuction, 20);

    Order::mGenerateTimeAuction = 1;
    Tutorial::mActive = true;
    AuctionBoard::UpdateTime();
    EXPECT_TRUE(AuctionBoard::mItems.empty());
    Tutorial::mActive = false;

    Order::mGenerateTimeAuction = 1;
    AuctionBoard::UpdateTime();
    ASSERT_EQ(AuctionBoard::mItems.size(), 1u);
    EXPECT_EQ(AuctionBoard::mItems[0].mOrder->mType, OrderState::Auction);
    EXPECT_TRUE(Player::mNewAuctions);
    ExpectBoardsMatchList();

    AuctionBoard::mItems[0].mOrder->mAvailableTime = 1;
    // A countdown of 10 keeps a new auction from arriving in the same tick that removes the
    // expired one.
    Order::mGenerateTimeAuction = 10;
    AuctionBoard::UpdateTime();
    EXPECT_TRUE(AuctionBoard::mItems.empty());
    EXPECT_TRUE(Order::mList.empty());

    for (int i = 0; i < 6; ++i) {
        auto job = OpenJob(OrderState::Auction, CarState::C_1);
        job->mAvailableTime = 500;
        AuctionBoard::Add(job);
    }
    Order::mGenerateTimeAuction = 1;
    AuctionBoard::UpdateTime();
    EXPECT_EQ(AuctionBoard::mItems.size(), 6u);
    EXPECT_EQ(Order::mGenerateTimeAuction, 1);
    AuctionBoard::Hide();
    EXPECT_FALSE(Player::mNewAuctions);
    EXPECT_FALSE(AuctionBoard::mItems[0].mOrder->mNew);
}

TEST_F(Boards, ParkingAndLiftMarkThePlaceOfTheirJob) {
    auto job = OpenJob(OrderState::Client, CarState::Car_2);
    OrderBoard::Add(job);
    OrderBoard::Remove(job);  // accepted
    OrderLift::SetOrder(job);
    EXPECT_EQ(job->mStatus, OrderStatusState::Workshop);
    EXPECT_TRUE(Order::mList.empty());
    Order::mService = true;
    // The job is parked before the lift is emptied, and RemoveCar must leave its status at
    // Parking. It also ends the running service.
    ParkingList::Add(job);
    OrderLift::RemoveCar();
    EXPECT_EQ(job->mStatus, OrderStatusState::Parking);
    EXPECT_FALSE(Order::mService);
    EXPECT_EQ(OrderLift::mOrder, nullptr);
    ParkingList::Remove(job);
    EXPECT_TRUE(ParkingList::mItems.empty());
}

TEST_F(Boards, DumpShowsEveryJobWhereItIsWithBothCountdowns) {
    Order::RegisterDump();
    tv::Random::Seed(8);
    OrderBoard::UpdateTime();
    auto parked = std::make_shared<Order>()->GenerateTest(CarState::C_1, OrderState::Auction);
    // GenerateTest appends the job to Order::mList; taking it out leaves it in the parking list
    // alone, so the dump shows it once.
    Order::mList.pop_back();
    ParkingList::Add(parked);
    Order::mGenerateTimeAuction = 17;
    const auto jobs = tv::Dump::Collect()["jobs"];
    ASSERT_EQ(jobs["mList"].size(), 1u);
    EXPECT_EQ(jobs["mList"][0]["mType"], "Client");
    EXPECT_EQ(jobs["mList"][0]["mStatus"], "None");
    EXPECT_EQ(jobs["mGenerateTimeClient"], Order::mGenerateTimeClient);
    EXPECT_EQ(jobs["mGenerateTimeAuction"], 17);
    EXPECT_TRUE(jobs["workshop"].is_null());
    ASSERT_EQ(jobs["parking"].size(), 1u);
    EXPECT_EQ(jobs["parking"][0]["mPrice"], parked->mPrice);
    EXPECT_EQ(jobs["parking"][0]["mUnits"].size(), parked->mUnits.size());
    // A generated job can have no damaged parts, so the first one is compared only if it exists.
    if (!parked->mUnits.empty()) {
        EXPECT_EQ(jobs["parking"][0]["mUnits"][0]["mCode"], parked->mUnits[0]->mData->mCode);
    }
    tv::Dump::Unregister("jobs");
}

} // namespace
