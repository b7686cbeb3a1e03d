/*
 * Tests the page of client offers together with the start dialog and the replace question that an
 * offer can lead to. Jobs enter through the fixture's Job, time passes only when a test calls a
 * tick, and Settle or Frame lets the interface catch up. The plain board tests look at sorting,
 * expiry, pooling and the tint of new offers. The dialog tests begin with an offer already tapped
 * and follow the answer to the lift, the parking or back to the board.
 */
#include "BoardsTestSupport.h"

#include "game/core/Helper.h"
#include "game/ui/PanelQuestion.h"
#include "game/ui/PanelTop.h"

namespace {

using OrderBoardPanel = BoardsFixture;

// The start dialog's complaint text of a category.
tv::Text* Complaint(PanelStartOrder* d, UnitState type) {
    // Each category has its own text in the dialog; whatever is not listed here falls to the
    // dashboard text.
    switch (type) {
        case UnitState::Engine: return d->mEngine.get();
        case UnitState::Wheel: return d->mWheel.get();
        case UnitState::Chassis: return d->mChassis.get();
        case UnitState::Window: return d->mWindow.get();
        case UnitState::Light: return d->mLight.get();
        default: return d->mDashboard.get();
    }
}

TEST_F(OrderBoardPanel, EntriesShowTheBoardsJobsInItsDisplayOrder) {
    // The times are added unsorted on purpose: 700, 650, 900 and 600 must be displayed as 600,
    // 650, 700 and 900, which is d, b, a, c.
    auto a = Job(OrderState::Client, 700);
    auto b = Job(OrderState::Client, 650);
    auto c = Job(OrderState::Client, 900);
    auto d = Job(OrderState::Client, 600);
    EXPECT_EQ(ShownJobs<OrderItem>(orders->mItemsContent.get()), OrderBoard::mDisplay);
    EXPECT_EQ(OrderBoard::mDisplay, (std::vector<std::shared_ptr<Order>>{d, b, a, c}));
    ASSERT_EQ(orders->mItems.size(), 4u);
    EXPECT_EQ(orders->mItems[0]->mOrder, a); // the page's list keeps the order of adding

    for (OrderItem* item : Shown<OrderItem>(orders->mItemsContent.get())) {
        const Order& job = *item->mOrder;
        SCOPED_TRACE(job.mAvailableTime);
        EXPECT_EQ(item->mTime->text, Helper::ToMinutesTime(job.mAvailableTime));
        EXPECT_EQ(item->mCash->text, Helper::ToCash(job.mCash));
        EXPECT_EQ(item->mPoints->text, std::to_string(job.mPlayerPoints));
        EXPECT_EQ(item->mBonusTime->text, Helper::ToTime(job.mTime));
        EXPECT_EQ(SpriteName(item->mClient.get()), "Client_" + std::to_string(job.mClient));
        EXPECT_EQ(Active(item->mPremiumKorvex.get()), job.IsPremium());
        // The bike miniature is the first child of the car rectangle, and its name is "UI"
        // followed by the name of the job's car.
        tv::SceneObject* bike = item->mCarRect->gameObject()->GetChild(0);
        ASSERT_NE(bike, nullptr);
        EXPECT_EQ(bike->name, "UI" + ToString(job.mCar));
        EXPECT_EQ(bike->Find("Mask")->GetComponent<tv::Image>()->color, job.mColor);
        const std::pair<UnitState, tv::Image*> icons[] = {
            {UnitState::Wheel, ServiceIcon(item->mServices, UnitState::Wheel)},
            {UnitState::Engine, ServiceIcon(item->mServices, UnitState::Engine)},
            {UnitState::Chassis, ServiceIcon(item->mServices, UnitState::Chassis)},
            {UnitState::Window, ServiceIcon(item->mServices, UnitState::Window)},
            {UnitState::Light, ServiceIcon(item->mServices, UnitState::Light)},
            {UnitState::Dashboard, ServiceIcon(item->mServices, UnitState::Dashboard)}};
        for (const auto& [type, icon] : icons) {
            const int n = job.GetUnits(type);
            // An icon is active exactly when the job has units of its category, so the count label
            // is only read for categories with at least one.
            EXPECT_EQ(Active(icon), n > 0) << ToString(type);
            if (n > 0) {
                EXPECT_EQ(icon->gameObject()->Find("Count")->GetComponent<tv::Text>()->text, std::to_string(n));
            }
        }
    }
    EXPECT_EQ(tv::Log::CountCaptured("Not found"), 0);
}

TEST_F(OrderBoardPanel, CountdownsTickExpireAndEntriesGoBackToThePool) {
    // The lists below are compared exactly, so no further offer may arrive during the few ticks
    // run here.
    Order::mGenerateTimeClient = 50;
    // With two seconds left the first tick shows 0:01 and the second removes the job, while the
    // other job goes from 100 to 98.
    auto expiring = Job(OrderState::Client, 2);
    auto staying = Job(OrderState::Client, 100);
    // The raw pointer stays usable after the job expires because the entry is moved to the pool
    // and not destroyed.
    OrderItem* gone = orders->mItems[0].get();

    orders->UpdateTime();
    EXPECT_EQ(gone->mTime->text, "0:01");
    orders->UpdateTime();
    EXPECT_EQ(OrderBoard::Find(expiring.get()), nullptr);
    // The job has to leave both the board and the global order list.
    EXPECT_EQ(std::count(Order::mList.begin(), Order::mList.end(), expiring), 0);
    EXPECT_EQ(ShownJobs<OrderItem>(orders->mItemsContent.get()), (std::vector<std::shared_ptr<Order>>{staying}));
    EXPECT_EQ(staying->mAvailableTime, 98);
    // The entry and its bike miniature are parked, inactive, and the next offer reuses the entry.
    EXPECT_FALSE(gone->gameObject()->activeSelf());
    EXPECT_EQ(gone->gameObject()->parent()->name, "Pool");
    EXPECT_EQ(gone->mCarRect->gameObject()->childCount(), 0u);
    Job(OrderState::Client, 300);
    // A new entry is appended to the page's list, so the reused object is found at the back.
    EXPECT_EQ(orders->mItems.back().get(), gone);
    EXPECT_TRUE(gone->gameObject()->activeSelf());

    // The scene clock may tick the board itself: a shown page follows it in the next frame.
    orders->Show();
    Settle();
    // Read afresh instead of assuming 98, so the checks below hold whatever the frames before did.
    const int before = staying->mAvailableTime;
    OrderBoard::UpdateTime();
    Frame();
    // The frame only refreshes the text; the second was already taken by the board's own tick.
    EXPECT_EQ(staying->mAvailableTime, before - 1);
    EXPECT_EQ(orders->mItems[0]->mTime->text, Helper::ToMinutesTime(before - 1));
    PanelOrders::Tick(); // through the page: one second, not two
    EXPECT_EQ(staying->mAvailableTime, before - 2);
}

TEST_F(OrderBoardPanel, NewOffersAreTintedUntilTheBoardCloses) {
    auto job = Job(OrderState::Client, 300);
    OrderItem* item = orders->mItems[0].get();
    EXPECT_EQ(item->mBackground->color, Content::mColorNew);
    PanelTop* top = Interface::mPanelTop.get();
    // The top bar's button turns green while an offer is new and goes back to white once the board
    // has been closed.
    EXPECT_EQ(top->mButtonIcon[3]->color, tv::Color(0, 1, 0, 1));

    orders->Show();
    // Entry 0 at once, one more each frame.
    Job(OrderState::Client, 400);
    Job(OrderState::Client, 500);
    // All entries are hidden by hand so that the next Show must start the gradual reveal again
    // from entry 0.
    for (auto& ref : orders->mItems) ref->gameObject()->SetActive(false);
    orders->Show();
    EXPECT_TRUE(orders->mItems[0]->gameObject()->activeSelf());
    EXPECT_FALSE(orders->mItems[1]->gameObject()->activeSelf());
    Frame();
    EXPECT_TRUE(orders->mItems[1]->gameObject()->activeSelf());
    EXPECT_FALSE(orders->mItems[2]->gameObject()->activeSelf());
    Frame();
    EXPECT_TRUE(orders->mItems[2]->gameObject()->activeSelf());

    // Closing ends the "new" state everywhere at once: on the job, in the entry's tint, in the
    // player's flag and on the top bar's button. The entries are hidden too, ready for the next
    // reveal.
    orders->Back();
    Settle();
    EXPECT_FALSE(orders->gameObject()->activeSelf());
    EXPECT_FALSE(job->mNew);
    EXPECT_EQ(item->mBackground->color, tv::Color(1, 1, 1, 1));
    EXPECT_FALSE(item->gameObject()->activeSelf());
    EXPECT_FALSE(Player::mNewOrders);
    EXPECT_EQ(top->mButtonIcon[3]->color, tv::Color(1, 1, 1, 1));
}

// Starts each test with the start dialog open for the first of two client jobs. The second job is
// never tapped and serves for comparison: its countdown must go on and it must stay on the board.
class OrderBoardDialog : public BoardsFixture {
protected:
    void SetUp() override {
        BoardsFixture::SetUp();
        Order::mGenerateTimeClient = 50;
        job = Job(OrderState::Client, 300);
        other = Job(OrderState::Client, 400);
        orders->Show();
        Settle();
        // The page's list keeps the order of adding, so index 0 is the entry of the 300 second
        // job.
        item = orders->mItems[0].get();
        Tap(item->gameObject());
        Settle();
    }
    // Runs a single frame after the tap, so a test that needs the closing to finish has to call
    // Settle itself.
    void Answer(const char* button) {
        Tap(dialog->gameObject()->Find(button));
        Frame();
    }

    // Owning pointers keep the jobs alive for the checks after they have left the board and the
    // order list.
    std::shared_ptr<Order> job, other;
    OrderItem* item = nullptr;
};

TEST_F(OrderBoardDialog, TappingAnOfferOpensTheStartDialogAndHoldsItsCountdown) {
    ASSERT_TRUE(dialog->gameObject()->activeSelf());
    EXPECT_FALSE(job->mNew);
    EXPECT_EQ(item->mBackground->color, tv::Color(1, 1, 1, 1));
    EXPECT_EQ(SpriteName(dialog->mClient.get()), "Client_" + std::to_string(job->mClient));
    // Goes through all categories, so a text left visible without a matching service is caught as
    // well as a missing one.
    for (int t = 0; t < static_cast<int>(UnitState::Count); ++t) {
        const auto type = static_cast<UnitState>(t);
        const ServiceData* asked = nullptr;
        for (const ServiceData* s : job->mServices)
            if (s->mType == type) asked = s;
        tv::Text* text = Complaint(dialog, type);
        EXPECT_EQ(Active(text), asked != nullptr) << ToString(type);
        if (asked) {
            EXPECT_EQ(text->text, Localization::Get(asked->mTranslate));
        }
    }
    // As high as its base plus the complaints shown.
    const float services = dialog->mServices->size().y;
    EXPECT_GT(services, 0.0f);
    EXPECT_FLOAT_EQ(dialog->mRect->size().y, dialog->mHeight + services);

    const int before = job->mAvailableTime;
    orders->UpdateTime();
    orders->UpdateTime();
    // The job whose dialog is open keeps its time through both ticks, while the other goes from
    // 400 to 398. That exact value also shows that the frames run in SetUp cost no time.
    EXPECT_EQ(job->mAvailableTime, before);
    EXPECT_EQ(other->mAvailableTime, 398);
}

TEST_F(OrderBoardDialog, TheDialogGrowsWithTheComplaintsShown) {
    // Orders built by hand with nothing but services, so the number of complaints is known. The
    // list holds plain pointers into the service tables, which the order does not own.
    auto one = std::make_shared<Order>();
    auto two = std::make_shared<Order>();
    one->mServices = {&ServiceData::mWheel[0]};
    two->mServices = {&ServiceData::mWheel[0], &ServiceData::mEngine[0]};
    dialog->Set(one, {}, {});
    dialog->Show();
    // The height is read after Show for each order, and the second complaint has to make the same
    // dialog taller.
    const float high1 = dialog->mRect->size().y;
    dialog->Set(two, {}, {});
    dialog->Show();
    const float high2 = dialog->mRect->size().y;
    EXPECT_GT(high1, dialog->mHeight);
    EXPECT_GT(high2, high1);
    EXPECT_FLOAT_EQ(high2, dialog->mHeight + dialog->mServices->size().y);
}

TEST_F(OrderBoardDialog, AcceptingPutsTheJobOnTheLiftOnce) {
    // A double tap on the yes button.
    tv::SceneObject* ok = dialog->gameObject()->Find("ButtonOk");
    // Both taps come before the next frame, so the second one arrives before the interface has had
    // a frame to react to the first.
    Tap(ok);
    Tap(ok);
    Frame();
    EXPECT_EQ(OrderLift::mOrder, job);
    EXPECT_EQ(job->mStatus, OrderStatusState::Workshop);
    EXPECT_EQ(OrderBoard::Find(job.get()), nullptr);
    EXPECT_EQ(std::count(Order::mList.begin(), Order::mList.end(), job), 0);
    EXPECT_EQ(ShownJobs<OrderItem>(orders->mItemsContent.get()), (std::vector<std::shared_ptr<Order>>{other}));
    // If the second tap got through, it would meet an occupied lift and bring up the replace
    // question, so a closed question shows that the job was accepted once.
    EXPECT_FALSE(Interface::mPanelQuestion->gameObject()->activeSelf());
    // The answer again, from a stale binding: nothing more happens.
    if (dialog->onYes) dialog->onYes();
    // Calls the entry's accept directly, past the dialog. The job is no longer on the board, so
    // the lift, the order list and the question must stay as they are.
    item->OrderAccept();
    EXPECT_FALSE(Interface::mPanelQuestion->gameObject()->activeSelf());
    EXPECT_EQ(OrderLift::mOrder, job);
    EXPECT_EQ(Order::mList, (std::vector<std::shared_ptr<Order>>{other}));
    Settle();
    EXPECT_FALSE(orders->gameObject()->activeSelf()); // the board closed
    EXPECT_FALSE(dialog->gameObject()->activeSelf());
}

TEST_F(OrderBoardDialog, DecliningResumesTheCountdown) {
    // A refusal leaves the job on the board and the lift empty and lets the countdown run again.
    // The offer stays marked as seen, since opening the dialog already cleared that flag.
    Answer("ButtonCancel");
    Settle();
    EXPECT_FALSE(dialog->gameObject()->activeSelf());
    const int before = job->mAvailableTime;
    orders->UpdateTime();
    EXPECT_EQ(job->mAvailableTime, before - 1);
    EXPECT_FALSE(job->mNew);
    EXPECT_NE(OrderBoard::Find(job.get()), nullptr);
    EXPECT_EQ(OrderLift::mOrder, nullptr);
}

TEST_F(OrderBoardDialog, WithABikeOnTheLiftTheReplaceQuestionDecides) {
    // Occupies the lift first, so that yes in the dialog leads to the replace question. The
    // question is answered twice in this test, first with no and then with yes.
    auto lifted = std::make_shared<Order>();
    OrderLift::SetOrder(lifted);
    PanelQuestion* question = Interface::mPanelQuestion.get();

    Answer("ButtonOk");
    Settle();
    ASSERT_TRUE(question->gameObject()->activeSelf());
    EXPECT_EQ(question->mQuestion->text, Localization::Get(TranslateState::CarReplace));
    const int before = job->mAvailableTime;
    orders->UpdateTime();
    EXPECT_EQ(job->mAvailableTime, before); // held while the question is open
    Tap(question->gameObject()->Find("ButtonCancel"));
    Settle();
    // After no, the bike on the lift stays, nothing is parked, and the job loses one second at the
    // next tick.
    EXPECT_EQ(OrderLift::mOrder, lifted);
    EXPECT_TRUE(ParkingList::mItems.empty());
    orders->UpdateTime();
    EXPECT_EQ(job->mAvailableTime, before - 1);

    // The entry is still on the page after the refusal, so the same offer can be tapped again.
    Tap(item->gameObject());
    Settle();
    Answer("ButtonOk");
    Settle();
    Tap(question->gameObject()->Find("ButtonOk"));
    Settle();
    EXPECT_EQ(OrderLift::mOrder, job);
    // After yes, the two orders change places: the new job is on the lift and the old one is
    // parked with the matching status.
    EXPECT_EQ(ParkingList::mItems, (std::vector<std::shared_ptr<Order>>{lifted}));
    EXPECT_EQ(lifted->mStatus, OrderStatusState::Parking);
    EXPECT_EQ(OrderBoard::Find(job.get()), nullptr);
}

TEST_F(OrderBoardPanel, TheTutorialOfferShowsNoCountdown) {
    Tutorial::mActive = true;
    // The board starts empty here; this tick brings the tutorial offer by itself.
    orders->UpdateTime();
    ASSERT_EQ(orders->mItems.size(), 1u);
    OrderItem* item = orders->mItems[0].get();
    EXPECT_FALSE(Active(item->mTime.get()));
    EXPECT_EQ(SpriteName(item->mClient.get()), "Client_11");
    EXPECT_FALSE(item->Timing());
    // Five more ticks must neither remove the offer nor add another, and its entry must remain the
    // same object.
    for (int i = 0; i < 5; ++i) orders->UpdateTime();
    EXPECT_EQ(orders->mItems.size(), 1u);
    EXPECT_EQ(orders->mItems[0].get(), item);
    Tutorial::mActive = false;
}

} // namespace
