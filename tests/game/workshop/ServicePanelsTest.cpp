/*
 * Drives the workshop panels against a real small bike and its job, and checks what the panels
 * show and what they change. SetUp builds the interface, the bike and an order with three parts,
 * then ties the order to the lift and the bike. A test calls a panel's handlers directly, lets the
 * interface come to rest with Settle, and reads the labels, the bike's parts, the order and the
 * player's coins. The lift, the parking list, the detached parts and the player's bike are static
 * state shared by panels and tests, so TearDown empties them.
 */
#include "BikeParts.h"
#include "../ui/UiTestSupport.h"

#include "engine/assets/Resources.h"
#include "game/core/Content.h"
#include "game/core/PoolManager.h"
#include "game/jobs/Order.h"
#include "game/jobs/OrderBoard.h"
#include "game/ui/PanelBottom.h"
#include "game/ui/PanelInfo.h"
#include "game/ui/PanelQuestion.h"
#include "game/vehicles/CarBuilder.h"
#include "game/vehicles/CarData.h"
#include "game/vehicles/ServiceData.h"
#include "game/vehicles/UnitData.h"
#include "game/workshop/PanelAttachDetach.h"
#include "game/workshop/PanelDetached.h"
#include "game/workshop/PanelLeft.h"
#include "game/workshop/PanelLeftRepair.h"
#include "game/workshop/PanelRight.h"
#include "game/workshop/PanelRightSingle.h"
#include "game/workshop/PanelService.h"
#include "game/workshop/RegisterWorkshop.h"
#include "game/workshop/SingleCar.h"
#include "game/workshop/Unit.h"
#include "game/workshop/UnitRepair.h"
#include "game/workshop/Workshop.h"

#include <memory>
#include <string>

namespace {

// Any type other than Wheel gets the first engine service. The pointer leads into the static list,
// and an empty list gives null, which SetUp asserts against.
const ServiceData* ServiceOf(UnitState type) {
    const std::deque<ServiceData>& list = type == UnitState::Wheel ? ServiceData::mWheel : ServiceData::mEngine;
    return list.empty() ? nullptr : &list.front();
}

// A null component counts as inactive, and so does one whose own object is on but sits under a
// hidden parent.
bool Active(const tv::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
std::string SpriteName(const tv::Image* image) { return image && image->sprite ? image->sprite->name : std::string(); }

// The workshop interface and a small C_1 on the lift: a front wheel over its brake shoes over the
// disc, and the carburettor. The job: shoes red (20), disc hidden, carburettor yellow.
class ServicePanels : public InterfaceFixture {
protected:
    // The car and service tables are static, so they are filled once for the whole suite, before
    // ServiceOf and Entry read from them.
    static void SetUpTestSuite() {
        tv::Log::SetEcho(false);
        CarData::Init();
        ServiceData::Init();
    }

    void SetUp() override {
        InterfaceFixture::SetUp();
        RegisterWorkshopTypes();
        Content::Init();
        tv::SceneManager::ActiveScene()->CreateRoot("Pool");
        tv::SceneManager::ActiveScene()->CreateRoot("Workshop")->AddComponent<Workshop>();
        car = BuildFrontWheelBike();
        ASSERT_NE(car, nullptr);

        order = std::make_shared<Order>();
        order->mType = OrderState::Client;
        order->mCar = CarState::C_1;
        order->mClient = 3;
        order->mCash = 1200;
        order->mPlayerPoints = 40;
        // Wheel stands before Engine in this list, yet the card is expected to open on Engine.
        // That lets the first test tell the fixed group order from the order of the services.
        order->mServices = {ServiceOf(UnitState::Wheel), ServiceOf(UnitState::Engine)};
        ASSERT_TRUE(order->mServices[0] && order->mServices[1]);
        // Entry appends to the order, so these calls come after the order is made and before
        // SetOrder hands the filled list to the bike.
        shoes = Entry("C1_K1_Szczeki", UnitState::Wheel, 20, true);
        disc = Entry("C1_K1_Tarcza", UnitState::Wheel, 60, false);
        carb = Entry("C1_S_Gaznik", UnitState::Engine, 50, true);
        // StartOrder is not called here: each test begins with the bike waiting on the lift, and
        // calls Start when it needs the service to be running.
        OrderLift::mOrder = order;
        Player::mCar.Reset(car);
        car->SetOrder(order);
        card = Interface::mPanelService.get();
        right = Interface::mPanelRight.get();
        left = Interface::mPanelLeft.get();
        single = Interface::mPanelRightSingle.get();
        question = Interface::mPanelQuestion.get();
        ASSERT_TRUE(card && right && left && single && question);
    }

    // The static lists and the onClick handler are cleared before the base fixture takes its part
    // down; left as they are, they would carry a bike or a job into the next test.
    void TearDown() override {
        OrderLift::RemoveCar();
        ParkingList::Clear();
        PanelDetached::RemoveAll();
        PanelRightSingle::onClick = nullptr;
        Player::mCar.Reset();
        InterfaceFixture::TearDown();
    }

    // Makes a job entry for a row of the C_1 table and puts it on the order. The current and the
    // base status type both come from the same percentage. The order and the caller share the
    // entry, so a test sees what a panel changes in it, such as mDetected. An entry added after
    // SetOrder has to be tied to its part by the test, with Unit::Set.
    std::shared_ptr<OrderUnit> Entry(const std::string& row, UnitState type, int status, bool detected) {
        auto e = std::make_shared<OrderUnit>(CarData::Get(CarState::C_1)->GetUnit(row));
        e->mType = type;
        e->mStatus = status;
        e->mStatusType = e->mStatusBaseType = Order::GetStatusType(status);
        e->mDetected = detected;
        order->mUnits.push_back(e);
        return e;
    }

    Unit* Part(const std::string& name) const { return CarBuilder::GetUnit(car->mUnits, name); }
    tv::Collider* ColliderOf(const std::string& name) const {
        return Part(name)->mCollision->GetComponent<tv::Collider>();
    }
    void Start() {
        car->StartOrder();
        Settle();
    }
    void Back() { right->mBack->Click(); }
    // A failed assertion leaves this helper but not the test that called it, which then runs on
    // without the answer.
    void AnswerYes() {
        ASSERT_TRUE(question->IsListed());
        question->OnYes();
        Settle();
    }
    // Finds a row of the card by the table name of its part, passing over rows that are gone or
    // have no part. Null means that the group now shown has no such row.
    ServiceItem* Row(const std::string& rowName) const {
        for (auto& ref : card->mItems)
            if (ServiceItem* item = ref.get(); item && item->mUnit && item->mUnit->mData->mName == rowName) return item;
        return nullptr;
    }

    SingleCar* car = nullptr;
    std::shared_ptr<Order> order;
    std::shared_ptr<OrderUnit> shoes, disc, carb;
    PanelService* card = nullptr;
    PanelRight* right = nullptr;
    PanelLeft* left = nullptr;
    PanelRightSingle* single = nullptr;
    PanelQuestion* question = nullptr;
};

TEST_F(ServicePanels, StartingTheServiceFillsTheCardAndTheBackButtonFollowsTheView) {
    EXPECT_TRUE(Active(single)) << "a bike waiting on the lift offers the parking";
    Start();
    EXPECT_TRUE(Active(right));
    EXPECT_FALSE(Active(single));
    // Thousands are parted by a dot: 1200 reads $1.200.
    EXPECT_EQ(card->mCash->text, "$1.200");
    EXPECT_EQ(card->mPoints->text, "40");
    EXPECT_EQ(SpriteName(card->mClient->GetComponent<tv::Image>()), "Client_3");
    EXPECT_TRUE(card->mWheel->gameObject()->activeSelf());
    EXPECT_TRUE(card->mEngine->gameObject()->activeSelf());
    EXPECT_FALSE(card->mLight->gameObject()->activeSelf());
    // The count takes in parts not found yet: the shoes are detected and the disc is hidden, which
    // makes 2.
    EXPECT_EQ(card->mWheelCount->text, "2");
    EXPECT_EQ(card->mEngineCount->text, "1");
    EXPECT_FALSE(right->mDetached->interactable) << "nothing is off yet";
    EXPECT_FLOAT_EQ(right->mIconDetached->color.a, 0.25f);

    // The card opens on the first unfinished group in group order: Engine before Wheel.
    card->Show();
    Settle();
    EXPECT_EQ(card->mSelectedGroup, UnitState::Engine);
    EXPECT_EQ(card->mItems.size(), 1u);
    EXPECT_EQ(card->mSelectedButton.get(), card->mEngine.get());
    EXPECT_EQ(card->mEngine->GetComponent<tv::Image>()->color, PanelService::mColorSelected);
    EXPECT_EQ(card->mWheel->GetComponent<tv::Image>()->color, PanelService::mColorNormal);
    card->OnWheel();
    EXPECT_EQ(card->mItems.size(), 2u);
    EXPECT_EQ(card->mInfo->text, Localization::Get(order->mServices[0]->mTranslate));
    card->HideSilent();

    // Inside a group the back button returns to the whole bike, there it asks about the parking.
    ASSERT_TRUE(car->SelectGroup(ColliderOf("C1_K1_Szczeki")));
    car->SelectUnit(ColliderOf("C1_K1_Szczeki"));
    EXPECT_EQ(left->mPercent->text, "20%");
    EXPECT_TRUE(Active(left));
    EXPECT_EQ(Interface::mTextDown->text, Localization::Get(Part("C1_K1_Szczeki")->mData->mUnitName));
    EXPECT_TRUE(Active(Interface::mTextDown.get()));
    Back();
    Settle();
    EXPECT_FALSE(car->mSelectedGroup);
    EXPECT_FALSE(car->mSelectedUnit);
    EXPECT_FALSE(Active(left));
    EXPECT_EQ(Interface::mTextDown->text, "");
    EXPECT_FALSE(question->IsListed());

    // With nothing selected, the same button asks a question instead of going back a step. The
    // bike leaves the lift on the answer, not on the press.
    Back();
    Settle();
    ASSERT_TRUE(question->IsListed());
    EXPECT_EQ(question->mQuestion->text, Localization::Get(TranslateState::CarToParking));
    AnswerYes();
    EXPECT_FALSE(Player::mCar);
    ASSERT_EQ(ParkingList::mItems.size(), 1u);
    EXPECT_EQ(ParkingList::mItems[0], order);
    EXPECT_EQ(order->mStatus, OrderStatusState::Parking);
}

TEST_F(ServicePanels, AnAuctionCardShowsTheBikeInItsColourAndWhatItSellsFor) {
    order->mType = OrderState::Auction;
    order->mPrice = 3000;
    order->mColor = tv::Color(1, 0, 0, 1);
    order->mTime = 0.0f;
    card->Set(order);
    // An auction shows the price and the cash together: 3000 + 1200 = 4200.
    EXPECT_EQ(card->mCash->text, "$4.200");
    EXPECT_FALSE(card->mClient->gameObject()->activeSelf());
    EXPECT_FALSE(card->mInfo->gameObject()->activeSelf());
    EXPECT_FALSE(card->mBonusTime->gameObject()->activeSelf()) << "no bonus time, no box";
    ASSERT_TRUE(card->mCar->gameObject()->activeSelf());
    card->Set(order);  // a second fill leaves one miniature
    // No frame runs between the two fills, so the first miniature must already be gone from the
    // list of children and may not wait for the end of the frame.
    ASSERT_EQ(card->mCar->gameObject()->children().size(), 1u);
    tv::SceneObject* bike = card->mCar->gameObject()->GetChild(0);
    EXPECT_EQ(bike->name, "UIC_1");
    EXPECT_EQ(bike->Find("Mask")->GetComponent<tv::Image>()->color, order->mColor);
}

TEST_F(ServicePanels, TheSingleButtonOfAWaitingBikeParksItOnYes) {
    Settle();
    ASSERT_TRUE(Active(single));
    single->mButton->Click();
    Settle();
    ASSERT_TRUE(question->IsListed());
    EXPECT_EQ(question->mQuestion->text, Localization::Get(TranslateState::CarToParking));
    // A refusal leaves the bike on the lift and the button usable, so the same question can be
    // asked again.
    question->OnNo();
    Settle();
    EXPECT_EQ(Player::mCar.get(), car);
    single->mButton->Click();
    Settle();
    AnswerYes();
    EXPECT_FALSE(Player::mCar);
    // The lists are compared by pointer: the parking holds the very order that was on the lift,
    // once, and not a copy of it.
    EXPECT_EQ(ParkingList::mItems, std::vector<std::shared_ptr<Order>>{order});
    EXPECT_FALSE(Active(single));
    single->onYes();  // a late answer finds no bike
    EXPECT_EQ(ParkingList::mItems.size(), 1u);
}

TEST_F(ServicePanels, DetachButtonExplainsThePartInTheWayAndAcceptingTakesItOff) {
    Start();
    Unit* wheel = Part("C1_K1_Kolo");
    Unit* part = Part("C1_K1_Szczeki");
    ASSERT_TRUE(car->SelectGroup(ColliderOf("C1_K1_Szczeki")));
    car->SelectUnit(part);
    // Works out mCanBeDetached again from what is still mounted. The wheel sits in front of the
    // shoes, so the answer is no, and the detach button opens the dialog instead of taking the
    // shoes off.
    part->SetCanBeDetached();
    ASSERT_FALSE(part->mCanBeDetached);
    PanelAttachDetach* dialog = Interface::mPanelAttachDetach.get();

    left->onDetach();
    Settle();
    ASSERT_TRUE(dialog->IsListed());
    EXPECT_EQ(dialog->mInfo->text, Localization::Get(TranslateState::CarUnitDetachedFirst) + "\n" +
                                       Localization::Get(wheel->mData->mUnitName));
    EXPECT_TRUE(part->mAttached);
    dialog->OnCancel();
    Settle();
    EXPECT_TRUE(wheel->mAttached) << "cancelling changes nothing";

    left->onDetach();
    Settle();
    dialog->OnAccept();
    dialog->OnAccept();  // a second tap while it hides does nothing more
    Settle();
    EXPECT_FALSE(wheel->mAttached);
    // Accepting takes off the part in the way and stops there. The shoes, for which the button was
    // pressed, need a press of their own.
    EXPECT_TRUE(part->mAttached);
    EXPECT_EQ(order->mUnitsDetached.size(), 1u);
    EXPECT_TRUE(right->mDetached->interactable);
    EXPECT_FLOAT_EQ(right->mIconDetached->color.a, 1.0f);

    // Attaching the wheel while its shoes are off and red names the replacement first.
    for (auto& u : car->mUnits) u->mDetachingAttaching = false;
    part->SetCanBeDetached();
    car->SelectUnit(part);
    left->onDetach();
    Settle();
    ASSERT_FALSE(part->mAttached);
    int reopened = 0;
    // Here the dialog is set for attaching, which is what false means. The shoes are in the way
    // because they are red, so accepting runs the first callback and mounts nothing.
    dialog->Set(wheel, false, [&reopened] { ++reopened; }, nullptr);
    EXPECT_EQ(dialog->mInfo->text, Localization::Get(TranslateState::CarUnitChangeFirst) + "\n" +
                                       Localization::Get(part->mData->mUnitName));
    dialog->Show();
    Settle();
    dialog->OnAccept();
    Settle();
    EXPECT_EQ(reopened, 1);
    EXPECT_FALSE(part->mAttached) << "a red part is not put back";
}

TEST_F(ServicePanels, CardRowsShowHiddenPartsAndATapSelectsTheFoundOne) {
    Start();
    card->Show();
    Settle();
    card->OnWheel();
    ServiceItem* hidden = Row("C1_K1_Tarcza");
    ServiceItem* found = Row("C1_K1_Szczeki");
    ASSERT_TRUE(hidden && found);
    EXPECT_EQ(SpriteName(hidden->mIcon.get()), "IconInvisibilityService");
    EXPECT_FALSE(hidden->mName->gameObject()->activeSelf());
    // The disc stands at 60, but its row stays white while it is hidden, so the colour does not
    // give its condition away. The found shoes at 20 show red.
    EXPECT_EQ(hidden->mRectBackground->color, tv::Color(1, 1, 1, 1));
    EXPECT_EQ(found->mRectBackground->color, tv::Color(1, 0, 0, 1));
    EXPECT_TRUE(card->mCoins->interactable);

    hidden->onClick();
    EXPECT_TRUE(card->IsListed()) << "a hidden part ignores taps";
    EXPECT_FALSE(car->mSelectedUnit);

    found->onClick();
    // A tap on a row does three things at once: it closes the card, opens the group the part
    // belongs to and selects the part in it.
    Settle();
    EXPECT_FALSE(card->IsListed());
    EXPECT_EQ(car->mSelectedUnit.get(), Part("C1_K1_Szczeki"));
    ASSERT_TRUE(car->mSelectedGroup);
    EXPECT_EQ(car->mSelectedGroup->name, "K1");

    // A part already off keeps the card open and says so.
    Unit* wheel = Part("C1_K1_Kolo");
    wheel->Detach();
    // The wheel had no entry in the job, so it had no row on the card. The entry is made after
    // SetOrder and therefore tied to the wheel by hand, and the card is shown again to pick it up.
    auto wheelEntry = Entry("C1_K1_Kolo", UnitState::Wheel, 50, true);
    wheel->Set(wheelEntry);
    card->Show();
    Settle();
    card->OnWheel();
    ASSERT_NE(Row("C1_K1_Kolo"), nullptr);
    Row("C1_K1_Kolo")->onClick();
    Settle();
    EXPECT_TRUE(card->IsListed());
    EXPECT_TRUE(Interface::mPanelInfo->IsListed());
    EXPECT_EQ(Interface::mPanelInfo->mInfo->text, Localization::Get(TranslateState::InfoServiceUnitDetached));
    Interface::mPanelInfo->onClick();
    Settle();

    // One coin reveals every hidden part.
    Player::mCoins = 5;
    card->onCoins();
    AnswerYes();
    // The price is one coin however many parts are hidden: 5 becomes 4. With nothing left to find,
    // the button goes dead and its icon fades.
    EXPECT_EQ(Player::mCoins, 4);
    EXPECT_TRUE(disc->mDetected);
    EXPECT_TRUE(Row("C1_K1_Tarcza")->mName->gameObject()->activeSelf());
    EXPECT_FALSE(card->mCoins->interactable);
    EXPECT_FLOAT_EQ(card->mCoinsIcon->color.a, 0.25f);
}

// A press meant for a list page or dialog in front of the bike does not reach the bike; the side
// panels beside it do not stop it.
TEST_F(ServicePanels, OpenPagesAndDialogsKeepThePointerFromTheBike) {
    Start();
    // Presses and releases the mouse in two separate frames and tells whether the bike noticed.
    // mTouch is read between the two, because the release clears it again. It is also cleared by
    // hand before and after, so one press can't leak into the next result.
    auto press = [this] {
        car->mTouch = false;
        Frame([] {
            tv::Input::InjectMousePosition({5, 5});
            tv::Input::InjectMouseButton(0, true);
        });
        const bool reached = car->mTouch;
        Frame([] { tv::Input::InjectMouseButton(0, false); });
        Settle();
        car->mTouch = false;
        return reached;
    };
    ASSERT_TRUE(Active(right));
    // This first press has to get through; without it the refusals below could just mean that no
    // press ever arrives.
    EXPECT_TRUE(press()) << "side panels leave the bike its input";
    card->Show();
    Settle();
    EXPECT_FALSE(press()) << "the service card is open";
    card->HideSilent();
    Interface::mPanelBottom->HideSilent();
    Settle();
    EXPECT_TRUE(press());
    question->Show();
    Settle();
    EXPECT_FALSE(press()) << "a question is open";
}

TEST_F(ServicePanels, DeletingTheJobRemovesTheBikeOnceWithoutParkingIt) {
    Start();
    right->onDelete();
    Settle();
    EXPECT_EQ(question->mQuestion->text, Localization::Get(TranslateState::CarDelete));
    question->OnNo();
    Settle();
    EXPECT_EQ(Player::mCar.get(), car);
    right->onDelete();
    Settle();
    AnswerYes();
    EXPECT_FALSE(Player::mCar);
    // Unlike the back button, deleting drops the job for good: neither the parking nor the lift
    // holds it afterwards.
    EXPECT_TRUE(ParkingList::mItems.empty());
    EXPECT_FALSE(OrderLift::mOrder);
    right->onDeleteYes();  // a late second answer finds no bike and does nothing
    EXPECT_FALSE(Player::mCar);
}

TEST_F(ServicePanels, RepairPanelShowsProgressAndSkipsTheRunningGameInItsKindOrder) {
    PanelLeftRepair* repair = Interface::mPanelLeftRepair.get();
    ASSERT_NE(repair, nullptr);
    // Halves go to the even number, so 42.5 shows 42 and 43.5 shows 44. Values outside 0 to 100
    // are held at the ends.
    const std::pair<float, const char*> percents[] = {{42.5f, "42%"}, {43.5f, "44%"}, {120.0f, "100%"}, {-3.0f, "0%"}};
    for (const auto& [value, shown] : percents) {
        repair->UpdateProgress(value);
        EXPECT_EQ(repair->mProgress->text, shown) << value;
    }
    repair->UpdateProgress(0.0f, 7.0f);
    EXPECT_EQ(repair->mProgress->text, "0%");
    // With two arguments the progress is a share of the second: 1 of 3 shows 33%.
    repair->UpdateProgress(1.0f, 3.0f);
    EXPECT_EQ(repair->mProgress->text, "33%");

    // When the tyre and the air-conditioning games both look active, the air conditioning wins.
    int acDone = 0, tyreDone = 0;
    // Each kind is given two functions: whether its game is running, and what to do when the
    // player pays to finish it.
    PanelLeftRepair::GameOf("AC") = {[] { return true; }, [&acDone] { ++acDone; }};
    PanelLeftRepair::GameOf("V") = {[] { return true; }, [&tyreDone] { ++tyreDone; }};
    repair->Set(Content::GetIcon("UseSpray"));
    EXPECT_EQ(repair->mType, "AC");
    EXPECT_EQ(SpriteName(repair->mRepairIcon.get()), "UseSpray");
    Player::mCoins = 3;
    repair->onCoins();
    Settle();
    // repair->mCoins is the price and Player::mCoins the purse. The price is put into the question
    // in place of %v, and paying it leaves 3 - 2 = 1.
    EXPECT_EQ(repair->mCoins, 2);
    EXPECT_EQ(question->mQuestion->text,
              Localization::Get(TranslateState::CoinsAirConditioning).replace(
                  Localization::Get(TranslateState::CoinsAirConditioning).find("%v"), 2, "2"));
    AnswerYes();
    EXPECT_EQ(Player::mCoins, 1);
    EXPECT_EQ(acDone, 1);
    EXPECT_EQ(tyreDone, 0);

    // Too few coins: nothing paid, nothing finished.
    repair->onCoins();
    AnswerYes();
    EXPECT_EQ(Player::mCoins, 1);
    EXPECT_EQ(acDone, 1);
    // The functions hold references to this test's own counters, so they are taken out before
    // those go away. That also leaves no game running for the last check.
    PanelLeftRepair::GameOf("AC") = {};
    PanelLeftRepair::GameOf("V") = {};
    repair->Set(nullptr);
    EXPECT_EQ(repair->mType, "AC") << "no running game keeps the kind";
}

}  // namespace
