// The buy dialog of the career menus: its prices, its view forms and its answers.
#include "../ui/UiTestSupport.h"

#include <string>

#include "engine/ui/Graphic.h"
#include "game/career/BuildingData.h"
#include "game/career/BuildingElementData.h"
#include "game/career/LicenceData.h"
#include "game/career/PanelBuy.h"
#include "game/minigames/ToolData.h"
#include "game/ui/PanelQuestion.h"

namespace {

using T = TranslateState;

// A null component counts as not shown. activeInHierarchy is also false when a parent is inactive,
// so a button inside a closed panel reads as hidden.
bool Shown(const tv::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

// Gives -1 for a null object or one without an Image. The tests expect 1 or 0.25, so a missing
// "Icon" fails the comparison instead of crashing.
float Alpha(tv::SceneObject* o) {
    auto* img = o ? o->GetComponent<tv::Image>() : nullptr;
    return img ? img->color.a : -1.0f;
}

// The panels are borrowed from Interface, so the base SetUp has to run before they are fetched.
// The purchase count grows over a whole test and Offer does not clear it, so later expectations
// include earlier purchases.
class BuyDialog : public InterfaceFixture {
protected:
    void SetUp() override {
        InterfaceFixture::SetUp();
        buy = Interface::mPanelBuy.get();
        question = Interface::mPanelQuestion.get();
        // A fatal failure here makes the framework skip the test body, which is why the tests use
        // both pointers unchecked.
        ASSERT_TRUE(buy && question);
    }

    // An offer of `cash`, shown; the callback counts the purchases.
    void Offer(int cash) {
        // The row is a member, so it outlives this call and stays until the next Offer replaces
        // it.
        row = LicenceData(LicenceState::Licence2, CarState::Car_2, cash, 1, T::CareerLicence2Name,
                          T::CareerLicence2Info, "L2");
        // Set with a callback is the form that sells; the view forms further down pass a row
        // alone.
        buy->Set(row, [this] { ++bought; });
        buy->Show();
        Settle();
    }
    tv::SceneObject* CashButton() const { return buy->mCashButton->gameObject(); }
    tv::SceneObject* CoinsButton() const { return buy->mCoinsButton->gameObject(); }

    PanelBuy* buy = nullptr;
    PanelQuestion* question = nullptr;
    LicenceData row;
    int bought = 0;
};

TEST_F(BuyDialog, PricesAndACashButtonGreyedOnlyWhenTheCashFallsShort) {
    struct Case {
        int price, cash;
        const char *cashText, *coinsText;
        bool affordable;
    };
    // The coin price is the cash price divided by 100 with the remainder dropped: 45000 gives 450,
    // 150 gives 1. Exactly the price is enough (150 of 150), one less is not (5999 of 6000), and a
    // price of 0 needs no cash at all.
    const Case cases[] = {
        {45000, 50000, "45.000", "450", true},
        {6000, 5999, "6.000", "60", false},
        {150, 150, "150", "1", true},
        {0, 0, "0", "0", true},
    };
    // The same panel serves all cases, so the 150 case right after the greyed one also proves that
    // colour and input come back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        Player::mCash = c.cash;
        Offer(c.price);
        ASSERT_TRUE(Shown(buy->mCashButton.get()) && Shown(buy->mCoinsButton.get()));
        EXPECT_EQ(buy->mCashCount->text, c.cashText);
        EXPECT_EQ(buy->mCoinsCount->text, c.coinsText);
        const float alpha = c.affordable ? 1.0f : 0.25f;
        EXPECT_FLOAT_EQ(Alpha(CashButton()), alpha);
        EXPECT_FLOAT_EQ(Alpha(CashButton()->Find("Icon")), alpha);
        EXPECT_EQ(buy->mCashButton->interactable, c.affordable);
        // Coins are checked when paid, not here.
        EXPECT_FLOAT_EQ(Alpha(CoinsButton()), 1.0f);
        EXPECT_FLOAT_EQ(Alpha(CoinsButton()->Find("Icon")), 1.0f);
        EXPECT_TRUE(buy->mCoinsButton->interactable);
        buy->OnCancel();
        Settle();
    }
}

TEST_F(BuyDialog, TooLittleCashBuysNothingWhateverReachesTheButton) {
    Player::mCash = 5999;
    Offer(6000);
    Tap(CashButton());
    Settle();
    // The tap goes by way of the greyed button, while this call skips it, so the handler has to
    // check the balance itself.
    buy->OnBuyCash();
    Settle();
    EXPECT_EQ(bought, 0);
    EXPECT_EQ(Player::mCash, 5999);
    EXPECT_TRUE(Shown(buy));
    EXPECT_FALSE(buy->mCashButton->interactable);
}

TEST_F(BuyDialog, ADoubleTapBuysOnceAndChargesOnce) {
    Player::mCash = 20000;
    Player::mCoins = 500;
    Offer(6000);
    // Both calls come before Settle, so the second arrives before the closing has settled. One
    // charge leaves 20000 - 6000 = 14000.
    buy->OnBuyCash();
    buy->OnBuyCash();
    Settle();
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(Player::mCash, 14000);
    EXPECT_FALSE(Shown(buy));

    Offer(6000);
    // After the first OnCoins the question has taken over, so the repeated call and the late
    // cancel must not disturb it.
    buy->OnCoins();
    buy->OnCoins();
    buy->OnCancel();
    Settle();
    ASSERT_TRUE(Shown(question));
    // The coin price is 60, so two quick answers must leave 500 - 60 = 440. The count of 2 is the
    // earlier cash purchase plus this one.
    question->OnYes();
    question->OnYes();
    Settle();
    EXPECT_EQ(bought, 2);
    EXPECT_EQ(Player::mCoins, 440);
    EXPECT_EQ(Player::mCash, 14000);
    EXPECT_FALSE(Shown(buy));
}

TEST_F(BuyDialog, TheCoinQuestionBringsTheOfferBackOrPaysOrSaysTheCoinsDoNotSuffice) {
    Player::mCash = 0;
    // One coin short of the 60 needed. The question still appears, because the coins are checked
    // only after a yes.
    Player::mCoins = 59;
    Offer(6000);
    buy->OnCoins();
    Settle();
    ASSERT_TRUE(Shown(question));
    EXPECT_EQ(question->mQuestion->text, Localization::Get(T::CoinsBuyItem, 60));
    question->OnNo();
    Settle();
    EXPECT_TRUE(Shown(buy));
    EXPECT_EQ(buy->mCashCount->text, "6.000");
    EXPECT_EQ(bought, 0);

    // No new Offer is made: the one brought back by the "no" must still be able to open the
    // question.
    buy->OnCoins();
    Settle();
    question->OnYes();
    Settle();
    EXPECT_EQ(bought, 0);
    EXPECT_EQ(Player::mCoins, 59);
    EXPECT_FALSE(Shown(buy));
    // The refusal appears in the same question panel, so being shown does not tell it from the
    // first question; only the text does.
    ASSERT_TRUE(Shown(question));
    EXPECT_EQ(question->mQuestion->text, "You don't have enough Coins!");
    // A yes to the refusal just closes it, without a purchase and without bringing the offer back.
    question->OnYes();
    Settle();
    EXPECT_FALSE(Shown(question));
    EXPECT_FALSE(Shown(buy));
    EXPECT_EQ(bought, 0);

    // Exactly the price in coins is enough and leaves 0.
    Player::mCoins = 60;
    Offer(6000);
    buy->OnCoins();
    Settle();
    question->OnYes();
    Settle();
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(Player::mCoins, 0);
    EXPECT_FALSE(Shown(buy));
    EXPECT_FALSE(Shown(question));
}

TEST_F(BuyDialog, ViewFormsShowLevelAndBonusWithoutPayButtonsAndKeepTheOffer) {
    const std::string bonus = Localization::Get(T::BonusWorkshopElement) + "  +";
    const std::string garage = Localization::Get(T::BonusWorkshopPrivatGarageInfo);
    const std::string level = Localization::Get(T::RequiredPlayerLevel) + "  ";
    const BuildingElementData door1(1, BuildingType::Building1, BuildingElementType::Door, 6000, 3,
                                    T::CareerBuildingElement1Name, T::CareerBuildingElement1Info, "W1E2");
    const BuildingElementData door0(0, BuildingType::Building1, BuildingElementType::Door, 0, 1,
                                    T::CareerBuildingElement1Name, T::CareerBuildingElement1Info, "W1E1");
    const BuildingData second(BuildingType::Building2, 50000, 9, T::CareerBuilding2Name, T::CareerBuilding2Info, "B2");
    const LicenceData l3(LicenceState::Licence3, CarState::Car_3, 25000, 4, T::CareerLicence3Name,
                         T::CareerLicence3Info, "L3");
    const ToolData t2(ToolType::Toolbox, 1, 3500, 8, T::CareerToolbox2Name, T::CareerToolbox2Info, "T2");
    struct Case {
        int playerLevel;
        std::function<void()> set;
        std::string title, info;
    };
    // The required level appears only while the player is below it: licence L3 needs 4, so the
    // line is there at level 3 and gone at 4. Licences and tools put a line break before it,
    // buildings and their elements do not. The bonus is 0% for the first door, 3% for the second
    // and 28% for the building. Numbers in the element texts start at 1, so door id 1 is shown as
    // 2.
    const Case cases[] = {
        {2, [&] { buy->Set(door1); }, Localization::Get(door1.mInfo, 2), level + "3\n" + bonus + "3%\n" + garage},
        {5, [&] { buy->Set(door0); }, Localization::Get(door0.mInfo, 1), bonus + "0%\n" + garage},
        {8, [&] { buy->Set(second); }, Localization::Get(T::CareerBuilding2Name), level + "9\n" + bonus + "28%\n" + garage},
        {3, [&] { buy->Set(l3); }, Localization::Get(l3.mName), "\n" + level + "4\n" + Localization::Get(l3.mInfo)},
        {4, [&] { buy->Set(l3); }, Localization::Get(l3.mName), Localization::Get(l3.mInfo)},
        {7, [&] { buy->Set(t2); }, Localization::Get(t2.mName), "\n" + level + "8\n" + Localization::Get(t2.mInfo, 2)},
    };
    Player::mCash = 100000;
    // A selling offer goes first, so that the view forms have pay buttons to hide and a price of
    // 1234 to leave alone.
    Offer(1234);
    buy->OnCancel();
    Settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The level is set before the form is filled, since the info text depends on it.
        Player::mLevel = c.playerLevel;
        c.set();
        buy->Show();
        Settle();
        EXPECT_EQ(buy->mTitle->text, c.title);
        EXPECT_EQ(buy->mInfo->text, c.info);
        EXPECT_FALSE(Shown(buy->mCashButton.get()));
        EXPECT_FALSE(Shown(buy->mCoinsButton.get()));
        EXPECT_EQ(buy->mCash, 1234);
        buy->OnCancel();
        Settle();
    }
    EXPECT_EQ(bought, 0);
    EXPECT_EQ(Player::mCash, 100000);
}

} // namespace
