/*
 * Runs the workshop's list of detached parts from end to end on a small bike, calling panel
 * handlers or tapping rows and then checking parts, job entries, buttons and money. A test first
 * adds job entries, then applies the job to the bike, then detaches parts, because the list is
 * filled by those last two steps. From the list, control passes to the repair bench, the
 * missing-part chooser, the replacement list or a question panel, and usually returns to it with
 * the same part selected. Player, Interface and the panels are shared state, so the fixture sets
 * up the bike and job anew for each test.
 */
#include "BikeParts.h"
#include "../ui/UiTestSupport.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/core/Random.h"
#include "game/core/Content.h"
#include "game/core/Helper.h"
#include "game/core/PoolManager.h"
#include "game/frame/GameInput.h"
#include "game/jobs/Order.h"
#include "game/ui/PanelInfo.h"
#include "game/ui/PanelQuestion.h"
#include "game/vehicles/CarBuilder.h"
#include "game/vehicles/CarData.h"
#include "game/vehicles/UnitData.h"
#include "game/workshop/PanelDetached.h"
#include "game/workshop/PanelMissingChoose.h"
#include "game/workshop/PanelReplace.h"
#include "game/workshop/RegisterWorkshop.h"
#include "game/workshop/SingleCar.h"
#include "game/workshop/Unit.h"
#include "game/workshop/UnitRepair.h"

namespace {

// The workshop interface and a C_1 with its front wheel assembly (the wheel sits on the brake
// shoes, the shoes on the disc) and the carburettor, the service's panels found through the registry.
class DetachedPanels : public InterfaceFixture {
protected:
    void SetUp() override {
        InterfaceFixture::SetUp();
        RegisterWorkshopTypes();
        CarData::Init();
        Content::Init();
        tv::SceneManager::ActiveScene()->CreateRoot("Pool");
        input = tv::SceneManager::ActiveScene()->CreateRoot("Input")->AddComponent<GameInput>();
        // A fixed seed makes random draws repeat from run to run. The used price and the used
        // part's condition are still checked as ranges, so those checks do not depend on this
        // seed.
        tv::Random::Seed(3);
        car = BuildFrontWheelBike();
        // A fatal failure here ends SetUp and the test body is skipped, so the tests can use car
        // without a null check. TearDown still runs.
        ASSERT_NE(car, nullptr);
        Player::mCar.Reset(car);
        order = std::make_shared<Order>();
        order->mCar = CarState::C_1;
        // Entry looks parts up through this table, so it must be set before the first entry is
        // added.
        order->mCarData = CarData::Get(CarState::C_1);
        detached = Interface::mPanelDetached.get();
        ASSERT_NE(detached, nullptr);
    }
    void TearDown() override {
        // Player::mCar is static and would outlast the test, so it lets go of the bike before the
        // base fixture tears down.
        Player::mCar.Reset();
        InterfaceFixture::TearDown();
    }

    // Adds a job entry for the named part and returns it, so that a test can watch it change. Call
    // it before Apply, which hands the order to the bike. The status type is derived from the
    // number: in these tests 100 is green, 50 can be repaired, 10 and 20 are red, and
    // Order::mMissing means the part is absent.
    std::shared_ptr<OrderUnit> Entry(const std::string& name, int status, bool premium = false) {
        auto e = std::make_shared<OrderUnit>(order->mCarData->GetUnit(name));
        e->mStatus = status;
        e->mStatusType = e->mStatusBaseType = Unit::GetStatusType(status);
        e->mChangeToPremium = premium;
        order->mUnits.push_back(e);
        return e;
    }
    // The job on the lift, every part settled where the job puts it.
    void Apply() {
        car->SetOrder(order);
        // Clears the moving flag on every part, so the tests start from parts at rest and need not
        // wait for a movement to end.
        for (Unit* u : Parts()) u->mDetachingAttaching = false;
    }
    // Skips empty references, so callers can use each pointer as it is.
    std::vector<Unit*> Parts() const {
        std::vector<Unit*> out;
        for (const auto& r : car->mUnits)
            if (r) out.push_back(r.get());
        return out;
    }
    // Takes the unit name, which carries the wheel assembly's number, not the model name: the
    // model C1_K_Kolo placed under _K1 is found as C1_K1_Kolo.
    Unit* Part(const std::string& name) const { return CarBuilder::GetUnit(car->mUnits, name); }
    // The flag is cleared before the call so that the part starts at rest, and after it so that
    // the next step on this part or its neighbours is not held up by a movement.
    void Detach(Unit* u) {
        u->mDetachingAttaching = false;
        u->Detach();
        u->mDetachingAttaching = false;
    }
    DetachedItem* Row(const Unit* u) const { return detached->Get(u); }
    std::vector<const Unit*> Listed() const {
        std::vector<const Unit*> out;
        // An empty row becomes a null entry instead of being dropped, so a comparison with the
        // expected parts fails on it. The order of the rows counts too.
        for (const auto& r : detached->mItems) out.push_back(r ? r->mUnit.get() : nullptr);
        return out;
    }
    // A button that is not set counts as off.
    static bool On(const tv::Ref<tv::Button>& b) { return b && b->interactable; }
    // Being listed is not enough: a panel that is inactive or on its way out does not count as
    // open.
    bool Open(const Panel* p) const { return p->IsListed() && p->gameObject()->activeSelf() && !p->IsHiding(); }
    // The actions the list offers now: replace, repair, attach.
    std::string Actions() const {
        // The letters keep fixed places, so "-P-" means that only repair is offered and "---" that
        // nothing is.
        return std::string(On(detached->mReplace) ? "R" : "-") + (On(detached->mRepair) ? "P" : "-") +
               (On(detached->mAttach) ? "A" : "-");
    }

    SingleCar* car = nullptr;
    std::shared_ptr<Order> order;
    PanelDetached* detached = nullptr;
    GameInput* input = nullptr;
};

TEST_F(DetachedPanels, EachDetachedPartIsListedOnceAndTheLastAttachClosesTheList) {
    Entry("C1_K1_Szczeki", 50);
    Apply();
    Unit* wheel = Part("C1_K1_Kolo");
    Unit* shoes = Part("C1_K1_Szczeki");
    Detach(wheel);
    // A second detach and a direct Add of the same wheel must not give it a second row.
    wheel->Detach();
    PanelDetached::Add(wheel);
    Detach(shoes);
    EXPECT_EQ(Listed(), (std::vector<const Unit*>{wheel, shoes}));
    EXPECT_EQ(detached->mItemsContent->gameObject()->childCount(), 2u);
    EXPECT_EQ(Row(wheel)->mName->text, Localization::Get(wheel->mData->mUnitName));
    ASSERT_NE(Row(wheel)->mIcon->sprite, nullptr);

    detached->Show();
    Settle();
    EXPECT_TRUE(Open(detached));
    EXPECT_FALSE(input->enabled()) << "no gesture reaches the bike while the list is open";
    // Nothing is selected yet, so no action on a single part is offered, while attach-all does not
    // depend on a selection.
    EXPECT_EQ(Actions(), "---");
    EXPECT_TRUE(On(detached->mAttachAll));
    EXPECT_EQ(Row(shoes)->mImage->color, DetachedItem::mYellowDark);
    EXPECT_EQ(Row(wheel)->mImage->color, DetachedItem::mGreenDark) << "a part outside the job";

    Tap(Row(wheel)->gameObject());
    EXPECT_EQ(detached->mSelected.get(), Row(wheel));
    EXPECT_EQ(Row(wheel)->mImage->color, DetachedItem::mGreenSelected);
    // Attach is offered for the wheel although the shoes it sits on are still in the list.
    EXPECT_EQ(Actions(), "--A");
    Tap(Row(shoes)->gameObject());
    EXPECT_EQ(Row(wheel)->mImage->color, DetachedItem::mGreenDark);
    EXPECT_EQ(Actions(), "-P-");

    // Putting the shoes back first, then the wheel; the list empties and closes.
    shoes->SetRepaired();
    // The row is selected again after the status change, so the actions checked next are those of
    // the repaired part.
    detached->Select(Row(shoes));
    EXPECT_EQ(Actions(), "--A");
    detached->OnAttach();
    // Brings the shoes to rest by hand, so the wheel that sits on them can follow at once.
    shoes->mDetachingAttaching = false;
    EXPECT_EQ(Listed(), (std::vector<const Unit*>{wheel}));
    EXPECT_TRUE(wheel->mCanBeAttached);
    detached->Select(Row(wheel));
    detached->OnAttach();
    Settle();
    EXPECT_TRUE(detached->mItems.empty());
    EXPECT_FALSE(detached->IsListed());
    EXPECT_TRUE(input->enabled());
    EXPECT_TRUE(order->mUnitsDetached.empty());
    EXPECT_EQ(detached->mItemsContent->gameObject()->childCount(), 0u) << "the rows went back to the pool";
}

TEST_F(DetachedPanels, TheBenchHandsBackToTheListWithTheRepairedPartSelected) {
    auto shoesEntry = Entry("C1_K1_Szczeki", 50);
    Apply();
    // The bench must exist before OnRepair is called; the next check makes sure that the shared
    // UnitRepair::mBody points to this one.
    UnitRepair* bench = tv::SceneManager::ActiveScene()->CreateRoot("RepairBench")->AddComponent<UnitRepair>();
    ASSERT_EQ(UnitRepair::mBody.get(), bench);
    Unit* shoes = Part("C1_K1_Szczeki");
    Detach(Part("C1_K1_Kolo"));
    Detach(shoes);
    detached->Show();
    detached->Select(Row(shoes));
    detached->OnRepair();
    Settle();
    EXPECT_EQ(bench->mUnit.get(), shoes);
    EXPECT_FALSE(detached->IsListed());
    // Finishing on the bench is what turns the entry green and reopens the list; the test does no
    // repair step of its own.
    bench->Done();
    Settle();
    EXPECT_EQ(shoesEntry->mStatusType, UnitStatus::Green);
    EXPECT_TRUE(Open(detached));
    EXPECT_EQ(detached->mSelected.get(), Row(shoes));
    EXPECT_EQ(Row(shoes)->mImage->color, DetachedItem::mGreenSelected);
    EXPECT_EQ(Actions(), "--A") << "the repaired part offers its attach at once";
    EXPECT_EQ(Interface::mActivePanel.get(), nullptr);
}

TEST_F(DetachedPanels, CoinAttachAllPutsBackAllButTheMissingAndLetsThemGoBackLater) {
    auto wheelEntry = Entry("C1_K1_Kolo", Order::mMissing);
    Entry("C1_K1_Szczeki", 20);
    Apply();
    Unit* wheel = Part("C1_K1_Kolo");
    Unit* shoes = Part("C1_K1_Szczeki");
    // The missing wheel is off the bike as soon as the job is applied, which is why it comes
    // before the shoes in the list without being detached here.
    ASSERT_FALSE(wheel->mAttached);
    Detach(shoes);
    ASSERT_EQ(Listed(), (std::vector<const Unit*>{wheel, shoes}));
    EXPECT_FALSE(wheel->mCanBeAttached) << "its shoes are off";

    Player::mCoins = 3;
    detached->Show();
    // This only opens the question. The coin is spent and the parts go back in OnYes, which takes
    // the balance from 3 to 2.
    detached->onCoins();
    Settle();
    PanelQuestion* question = Interface::mPanelQuestion.get();
    ASSERT_TRUE(Open(question));
    EXPECT_EQ(question->mQuestion->text, Localization::Get(TranslateState::CoinsAttachAll, 1));
    question->OnYes();
    Settle();
    EXPECT_EQ(Player::mCoins, 2);
    EXPECT_TRUE(shoes->mAttached);
    EXPECT_EQ(shoes->mOrderUnit->mStatusType, UnitStatus::Red) << "a damaged part goes back damaged";
    EXPECT_EQ(Listed(), (std::vector<const Unit*>{wheel}));
    EXPECT_TRUE(Open(detached)) << "the missing part is still listed";
    // Only the missing wheel is left, and attach-all has nothing it could put back.
    EXPECT_FALSE(On(detached->mAttachAll));
    EXPECT_TRUE(wheel->mCanBeAttached) << "its shoes are back on";

    // Bought new, it goes back on from the list.
    wheelEntry->mStatus = 100;
    // The type is stored apart from the number, so both must be set for the entry to count as
    // green.
    wheelEntry->mStatusType = UnitStatus::Green;
    detached->Select(Row(wheel));
    detached->OnAttach();
    EXPECT_TRUE(wheel->mAttached);
    EXPECT_TRUE(detached->mItems.empty());

    // Too few coins: nothing is attached and the list stays closed.
    Player::mCoins = 0;
    Detach(wheel);
    detached->Show();
    detached->onCoins();
    Settle();
    question->OnYes();
    Settle();
    EXPECT_FALSE(wheel->mAttached);
    EXPECT_FALSE(detached->IsListed());
}

TEST_F(DetachedPanels, CoinAttachAllWithoutMissingPartsEmptiesTheListAndFinishesAGreenJob) {
    Entry("C1_K1_Szczeki", 100);
    Apply();
    Unit* wheel = Part("C1_K1_Kolo");
    Unit* shoes = Part("C1_K1_Szczeki");
    Detach(wheel);
    Detach(shoes);
    Player::mCoins = 1;
    // Calls the confirmed action directly, with neither the list nor the question shown, and with
    // just the one coin it costs.
    detached->onYes();
    Settle();
    EXPECT_TRUE(detached->mItems.empty());
    EXPECT_TRUE(wheel->mAttached && shoes->mAttached);
    EXPECT_TRUE(order->mUnitsDetached.empty());
    // The job's only entry is at 100, so putting the parts back is all it takes to finish.
    EXPECT_TRUE(order->CheckFinished());
    EXPECT_FALSE(detached->IsListed());
}

TEST_F(DetachedPanels, AMissingPartIsBoughtNewForCashOrUsedForCoins) {
    auto wheelEntry = Entry("C1_K1_Kolo", Order::mMissing);
    Apply();
    Unit* wheel = Part("C1_K1_Kolo");
    const int price = wheel->mData->mPrice;
    ASSERT_GT(price, 0);
    detached->Show();
    Settle();
    EXPECT_EQ(Row(wheel)->mImage->color, DetachedItem::mMissing);
    EXPECT_FALSE(On(detached->mAttachAll));

    PanelMissingChoose* choose = Interface::mPanelMissingChoose.get();
    // One short of the new price, which rules out the new part but still covers the used one.
    Player::mCash = price - 1;
    Tap(Row(wheel)->gameObject());
    Settle();
    EXPECT_TRUE(Open(choose));
    EXPECT_FALSE(detached->IsListed()) << "the chooser takes the list's place";
    EXPECT_EQ(Actions(), "---");
    ChooseItem* fresh = choose->mItemGreen.get();
    ChooseItem* used = choose->mItemYellow.get();
    EXPECT_EQ(choose->mSelected.get(), fresh);
    EXPECT_EQ(fresh->mCashValue, price);
    EXPECT_EQ(fresh->mPrice->text, Helper::ToCash(price));
    // Coin prices are the cash price divided by 100 and rounded up: 250 gives 349 / 100 = 3, and
    // 300 gives 399 / 100 = 3.
    EXPECT_EQ(fresh->mCoins->text, std::to_string((price + 99) / 100));
    const int usedPrice = used->mCashValue;
    // The used price lies about 40 to 60 percent of the new one. Integer division cuts the
    // discount, not the price: for 251 the bounds are 251 - 150 = 101 and 251 - 100 = 151.
    EXPECT_GE(usedPrice, price - price * 6 / 10);
    EXPECT_LE(usedPrice, price - price * 4 / 10);
    // The offer is kept in the job entry, which lets the chooser show the same used price when it
    // is opened again.
    EXPECT_EQ(wheelEntry->mMissingPrice, usedPrice);
    EXPECT_FALSE(On(choose->mCashButton)) << "too little cash for the new part";
    EXPECT_TRUE(On(choose->mCoinsButton));
    Tap(used->gameObject());
    EXPECT_EQ(choose->mSelected.get(), used);
    EXPECT_EQ(used->mImage->color, ChooseItem::mYellowSelected);
    EXPECT_TRUE(On(choose->mCashButton));

    // Cancelled: back to the list, nothing bought; opened again, the used price stands.
    choose->onCancel();
    Settle();
    EXPECT_TRUE(Open(detached));
    EXPECT_FALSE(choose->IsListed());
    EXPECT_EQ(wheelEntry->mStatusType, UnitStatus::Miss);
    Tap(Row(wheel)->gameObject());
    Settle();
    EXPECT_EQ(used->mCashValue, usedPrice);

    // Used, for coins: the coins pay, the costs do not change, the part waits for its repair.
    Player::mCoins = 10;
    Tap(used->gameObject());
    choose->onCoins();
    Settle();
    ASSERT_TRUE(Open(Interface::mPanelQuestion.get()));
    Interface::mPanelQuestion->OnYes();
    Settle();
    // A used price of 101 costs 200 / 100 = 2 coins and leaves 8.
    EXPECT_EQ(Player::mCoins, 10 - (usedPrice + 99) / 100);
    EXPECT_EQ(order->mCosts, 0);
    EXPECT_EQ(wheelEntry->mStatusType, UnitStatus::Yellow);
    EXPECT_GE(wheelEntry->mStatus, 34);
    EXPECT_LE(wheelEntry->mStatus, 66);
    EXPECT_TRUE(Open(detached));
    EXPECT_EQ(Row(wheel)->mImage->color, DetachedItem::mYellowSelected);
    EXPECT_EQ(Actions(), "-P-");
    EXPECT_TRUE(order->CheckFinished() == false);
}

TEST_F(DetachedPanels, AMissingPartBoughtNewForCashIsChargedToTheJob) {
    auto wheelEntry = Entry("C1_K1_Kolo", Order::mMissing);
    Apply();
    Unit* wheel = Part("C1_K1_Kolo");
    const int price = wheel->mData->mPrice;
    Player::mCash = price + 5;
    detached->Show();
    Tap(Row(wheel)->gameObject());
    PanelMissingChoose* choose = Interface::mPanelMissingChoose.get();
    EXPECT_TRUE(On(choose->mCashButton));
    // Unlike paying with coins, paying with cash goes through without a question.
    choose->onCash();
    Settle();
    EXPECT_EQ(Player::mCash, 5);
    EXPECT_EQ(order->mCosts, price);
    EXPECT_EQ(wheelEntry->mStatusType, UnitStatus::Green);
    EXPECT_TRUE(Open(detached));
    EXPECT_EQ(Actions(), "--A");
    detached->OnAttach();
    EXPECT_TRUE(wheel->mAttached);

    // An offer for a part the job does not list buys nothing and costs nothing.
    choose->Set(Part("C1_S_Gaznik")->mData);
    choose->Show();
    // Enough cash for a purchase to go through, so an unchanged balance shows that the offer was
    // refused for the part and not for lack of money.
    const int cash = Player::mCash = 10000;
    choose->onCash();
    EXPECT_EQ(Player::mCash, cash);
    EXPECT_EQ(order->mCosts, price);
    EXPECT_TRUE(choose->IsListed());
}

TEST_F(DetachedPanels, ARedPartIsReplacedOnlyByTheRightPick) {
    auto discEntry = Entry("C1_K1_Tarcza", 10);
    Apply();
    // Outermost first: the wheel sits on the shoes and the shoes on the disc.
    for (const char* name : {"C1_K1_Kolo", "C1_K1_Szczeki", "C1_K1_Tarcza"}) Detach(Part(name));
    Unit* disc = Part("C1_K1_Tarcza");
    detached->Show();
    detached->Select(Row(disc));
    EXPECT_EQ(Actions(), "R--");
    detached->OnReplace();
    Settle();
    PanelReplace* replace = Interface::mPanelReplace.get();
    ASSERT_TRUE(Open(replace));
    EXPECT_FALSE(detached->IsListed());
    // Every part kind of the category but the disc's own premium variant.
    std::vector<std::string> offered;
    for (const auto& r : replace->mItems) offered.push_back(r->mUnitData->mName);
    const UnitData* variant = disc->mData->GetPremiumPart("KORVEX");
    ASSERT_NE(variant, nullptr);
    for (const UnitData* row : order->mCarData->mParts) {
        if (row->mType != disc->mData->mType) continue;
        // Each part of the disc's type must be offered exactly once, and the disc's own premium
        // variant not at all.
        EXPECT_EQ(std::count(offered.begin(), offered.end(), row->mName), row == variant ? 0 : 1) << row->mName;
    }
    UnitItem* right = nullptr;
    UnitItem* wrong = nullptr;
    // The conditional picks which pointer is assigned: a row with the disc's mPart goes to right,
    // any other to wrong. If several rows match, the last one stays.
    for (const auto& r : replace->mItems) (r->mUnitData->mPart == disc->mData->mPart ? right : wrong) = r.get();
    ASSERT_TRUE(right && wrong);
    EXPECT_EQ(right->mName->text, Localization::Get(right->mUnitData->mUnitName));

    wrong->OnClick();
    Settle();
    PanelInfo* info = Interface::mPanelInfo.get();
    ASSERT_TRUE(Open(info));
    EXPECT_EQ(info->mInfo->text, Localization::Get(TranslateState::InfoUnitNotCorrect));
    EXPECT_EQ(discEntry->mStatusType, UnitStatus::Red);
    // Closing the message leads back to the list, with the disc still selected and still red, so
    // another pick can be made.
    info->onClick();
    Settle();
    EXPECT_TRUE(Open(detached));
    EXPECT_EQ(detached->mSelected.get(), Row(disc));
    EXPECT_EQ(Actions(), "R--");

    detached->OnReplace();
    Settle();
    right->OnClick();
    Settle();
    EXPECT_EQ(discEntry->mStatusType, UnitStatus::Green);
    EXPECT_EQ(discEntry->mStatus, 100);
    EXPECT_EQ(disc->mData->mName, "C1_K1_Tarcza") << "no premium change asked";
    EXPECT_TRUE(Open(detached));
    EXPECT_EQ(Actions(), "--A");

    // Cancelling the list leaves the detached list closed and the bike view free.
    detached->OnReplace();
    Settle();
    replace->OnCancel();
    Settle();
    EXPECT_FALSE(replace->IsListed());
    EXPECT_FALSE(detached->IsListed());
    EXPECT_TRUE(input->enabled());
    EXPECT_TRUE(Panel::ShowedCount() == 0);
}

TEST_F(DetachedPanels, APremiumChangeOffersTheBrandsVariantAndTurnsThePartIntoIt) {
    auto discEntry = Entry("C1_K1_Tarcza", 10, true);
    Apply();
    for (const char* name : {"C1_K1_Kolo", "C1_K1_Szczeki", "C1_K1_Tarcza"}) Detach(Part(name));
    Unit* disc = Part("C1_K1_Tarcza");
    const UnitData* premium = disc->mData->GetPremiumPart("KORVEX");
    ASSERT_NE(premium, nullptr);
    detached->Show();
    detached->Select(Row(disc));
    detached->OnReplace();
    PanelReplace* replace = Interface::mPanelReplace.get();
    UnitItem* pick = nullptr;
    for (const auto& r : replace->mItems) {
        // With the premium change asked for, base parts must not be offered at all.
        EXPECT_NE(r->mUnitData->mPremium, PremiumState::Base) << r->mUnitData->mName;
        if (r->mUnitData == premium) pick = r.get();
    }
    ASSERT_NE(pick, nullptr);
    pick->OnClick();
    // Compares addresses, not names: the part and its job entry must both point to the very table
    // row that was picked.
    EXPECT_EQ(disc->mData, premium);
    EXPECT_EQ(discEntry->mData, premium);
    EXPECT_EQ(disc->gameObject()->name, premium->mName);
    // The row is looked up by the part, not by its data, so it is still found after the change and
    // must show the new name.
    EXPECT_EQ(Row(disc)->mName->text, Localization::Get(premium->mUnitName));
    EXPECT_EQ(discEntry->mStatusType, UnitStatus::Green);
}

TEST_F(DetachedPanels, ALeavingBikeEmptiesTheListAndAJobBringsItsDetachedPartsBack) {
    Apply();
    Unit* carb = Part("C1_S_Gaznik");
    Detach(carb);
    ASSERT_EQ(Listed().size(), 1u);
    // Empties the list without attaching anything, as when the bike leaves.
    PanelDetached::RemoveAll();
    EXPECT_TRUE(detached->mItems.empty());
    EXPECT_EQ(detached->mItemsContent->gameObject()->childCount(), 0u);

    auto next = std::make_shared<Order>();
    next->mCar = CarState::C_1;
    // The same code is given twice on purpose: the list must still hold a single row for the
    // carburettor.
    next->mUnitsDetachedCode = {carb->mData->mCode, carb->mData->mCode};
    car->SetOrder(next);
    EXPECT_EQ(Listed(), (std::vector<const Unit*>{carb}));
}

}  // namespace
