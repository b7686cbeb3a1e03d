#include "SettleTestSupport.h"

#include "game/jobs/PanelParking.h"
#include "game/ui/PanelQuestion.h"
#include "game/vehicles/CarData.h"
#include "game/workshop/PanelRightSingle.h"
#include "game/workshop/Unit.h"

namespace {

using Parking = JobPanelsFixture;

// A bike leaving the lift for the parking goes back to the pool: the parts it had off must stay
// with its job, as codes, and not as the pooled bike's parts.
TEST_F(Parking, AParkedBikeKeepsItsDetachedPartsAsCodes) {
    auto job = Job(OrderState::Client, 100);
    CarData* data = CarData::Get(CarState::C_1);
    ASSERT_NE(data, nullptr);
    const UnitData* row = data->GetUnitCode("C1K16");
    ASSERT_NE(row, nullptr);
    tv::SceneObject* part = tv::SceneManager::ActiveScene()->CreateRoot("part");
    Unit* unit = part->AddComponent<Unit>();
    unit->mData = row;
    job->mUnitsDetachedCode = {"C1K17"};
    job->AddDetached(unit);
    OrderLift::SetOrder(job);
    PanelParking::ParkLift();
    EXPECT_EQ(OrderLift::mOrder, nullptr);
    ASSERT_EQ(ParkingList::mItems.size(), 1u);
    EXPECT_EQ(job->mStatus, OrderStatusState::Parking);
    EXPECT_TRUE(job->mUnitsDetached.empty());
    EXPECT_EQ(job->mUnitsDetachedCode, (std::vector<std::string>{"C1K16", "C1K17"}));
    // Parking it again changes nothing.
    PanelParking::Add(job);
    EXPECT_EQ(ParkingList::mItems.size(), 1u);
}

TEST_F(Parking, TheListFollowsTheParkedJobsAndTheSwapKeepsBoth) {
    auto* page = Interface::mPanelParking.get();
    ASSERT_NE(page, nullptr);
    auto first = Job(OrderState::Client, 100);
    auto second = Job(OrderState::Auction, 0, 3000, 2000);
    PanelParking::Add(first);
    PanelParking::Add(second);
    page->Show();
    Settle();
    ASSERT_EQ(page->mItems.size(), 2u);
    EXPECT_FALSE(page->mInfo->gameObject()->activeSelf());
    // An auction job's entry shows no client, pay or bonus time.
    ParkingItem* auction = page->mItems[1].get();
    EXPECT_FALSE(auction->mClient->gameObject()->activeSelf());
    EXPECT_FALSE(auction->mBonusTimeRect->gameObject()->activeSelf());
    EXPECT_EQ(auction->mPointsRect->anchoredPosition.y, -32.0f);

    auto lifted = Job(OrderState::Client, 500);
    OrderLift::SetOrder(lifted);
    Tap(page->mItems[0]->gameObject());
    Settle();
    PanelQuestion* q = Interface::mPanelQuestion.get();
    ASSERT_TRUE(q->IsListed());
    q->OnYes();
    Settle();
    EXPECT_EQ(OrderLift::mOrder, first);
    EXPECT_EQ(first->mStatus, OrderStatusState::Workshop);
    EXPECT_EQ(ParkingList::mItems, (std::vector<std::shared_ptr<Order>>{second, lifted}));

    // The single side button now offers to park the bike on the lift.
    ASSERT_TRUE(PanelRightSingle::onClick);
    PanelRightSingle::onClick();
    Settle();
    ASSERT_TRUE(q->IsListed());
    q->OnYes();
    Settle();
    EXPECT_EQ(OrderLift::mOrder, nullptr);
    EXPECT_EQ(ParkingList::mItems.back(), first);
}

}  // namespace
