/*
 * Drives the career pages of the workshop through the shared interface objects and compares the
 * sprites, texts and visible groups of their cards with the career state. Each test sets level and
 * cash on the player by hand, opens a page and lets it settle before it reads a card. A purchase
 * runs from the card's click through the one buy panel and back to the same card, which has to
 * refresh without the page being opened again. Career, tools, buildings, stored preferences and
 * the card pool are global state, so the fixture clears them around every test.
 */
#include "../ui/UiTestSupport.h"

#include "engine/platform/Prefs.h"
#include "game/career/Building.h"
#include "game/career/BuildingItem.h"
#include "game/career/Career.h"
#include "game/career/Licence.h"
#include "game/career/LicenceItem.h"
#include "game/career/PanelBuy.h"
#include "game/career/PanelItemsUpgrade.h"
#include "game/career/PanelLicense.h"
#include "game/career/PanelParts.h"
#include "game/career/PanelShop.h"
#include "game/career/PanelShopChassis.h"
#include "game/career/PanelTools.h"
#include "game/career/PanelWorkshop.h"
#include "game/career/PanelWorkshopUpgrade.h"
#include "game/career/ShopGroupItem.h"
#include "game/career/ShopItem.h"
#include "game/career/WorkshopElement.h"
#include "game/core/Content.h"
#include "game/core/PoolManager.h"
#include "game/jobs/PrivateGarageData.h"
#include "game/ui/PanelBottom.h"
#include "game/minigames/RegisterMiniGames.h"
#include "game/minigames/Tool.h"
#include "game/minigames/ToolItem.h"
#include "game/vehicles/CarData.h"
#include "game/workshop/RegisterWorkshop.h"
#include "support/TempDir.h"

#include <set>
#include <vector>
#include <string>

namespace {

// Asks for the whole chain of parents, so a card on a closed page counts as hidden. ShownSelf
// below reads only the object's own flag, which tells a badge switched off from a badge on a
// hidden page.
bool Shown(const tv::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
bool ShownSelf(const tv::Component* c) { return c && c->gameObject()->activeSelf(); }
// Reads the flag of the text's parent: a price counts as hidden when the group around it is off,
// whatever the text's own flag says.
bool GroupShown(const tv::Text* t) { return t && t->gameObject()->parent()->activeSelf(); }
// A missing image or sprite gives an empty name, so a comparison fails with a readable message
// instead of a crash.
std::string SpriteOf(const tv::Image* i) { return i && i->sprite ? i->sprite->name : std::string(); }

// The whole workshop interface with a fresh career, opened on the workshop menu.
class CareerPages : public InterfaceFixture {
protected:
    // The data tables are filled before Career::Init and Content::Init, and the career lists are
    // emptied right before the career is built, so nothing from an earlier test is mixed in.
    void SetUp() override {
        InterfaceFixture::SetUp();
        RegisterWorkshopTypes();
        RegisterMiniGameTypes();
        tv::Prefs::Open(mDir / "prefs.json");
        LicenceData::Init();
        ToolData::Init();
        BuildingData::Init();
        BuildingElementData::Init();
        CarData::Init();
        ClearCareer();
        Career::Init();
        Content::Init();
        // A static that purchases raise: the element test below takes it from 1 to 2, so it needs
        // a known start here.
        PrivateGarageData::MaxCarsIn = 1;
        tv::SceneManager::ActiveScene()->CreateRoot("Pool");
        workshop = Interface::mPanelWorkshop.get();
        buy = Interface::mPanelBuy.get();
        // A fatal failure in SetUp keeps the test body from running, so the tests may use both
        // pointers unchecked.
        ASSERT_TRUE(workshop && buy);
        workshop->Show();
        Settle();
    }
    // The pool is static and would hand cards of a finished test to the next one. The preferences
    // are closed here because the fixture's members, with the folder of the file, are destroyed
    // only after TearDown.
    void TearDown() override {
        ClearCareer();
        PoolManager::mShopItem.clear();
        tv::Prefs::Close();
        InterfaceFixture::TearDown();
    }
    // Besides the lists, the sets in use go back to 1 and the selected building to index 0, since
    // these statics outlive a test as well.
    static void ClearCareer() {
        Career::mLicences.clear();
        Career::mTools.clear();
        Career::mBuildings.clear();
        Career::mWorkshopSet = Career::mToolboxSet = Career::mVulcanizationSet = 1;
        Building::mSelected = 0;
    }
    void Open(PanelMain* page) {
        PanelMain::SelectChildPanel(page);
        Settle();
    }
    // The path starts at the workshop panel's object. Null means that either the object or the
    // component is absent, so callers assert before they use the card.
    template <class T>
    T* Card(const std::string& path) {
        tv::SceneObject* o = workshop->gameObject()->Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }

    // The test framework builds a new fixture for each test, so every test gets its own folder and
    // starts without stored preferences.
    tvtest::TempDir mDir{"career-pages"};
    PanelWorkshop* workshop = nullptr;
    PanelBuy* buy = nullptr;
};

TEST_F(CareerPages, LicenceCardsShowOwnershipPricesOrLevelAndABoughtLicenceAtOnce) {
    struct Case {
        int level;
        const char* path;
        const char* icon;
        bool prices, badge;
    };
    // The first licence is owned from the start: coloured, with neither prices nor badge. The
    // second trades its level badge for prices between level 1 and level 2, and the sixth is still
    // locked at level 9. Prices and badge exclude each other.
    const Case cases[] = {
        {1, "PanelLicense/Items/Panel/Licence1", "ColorC_1", false, false},
        {1, "PanelLicense/Items/Panel/Licence2", "DisabledCar_2", false, true},
        {2, "PanelLicense/Items/Panel/Licence2", "DisabledCar_2", true, false},
        {9, "PanelLicense/Items/Panel/Licence6", "DisabledCar_6", false, true},
    };
    for (const Case& c : cases) {
        Player::mLevel = c.level;
        Open(workshop->mPanelLicense.get());
        LicenceItem* card = Card<LicenceItem>(c.path);
        ASSERT_NE(card, nullptr) << c.path;
        EXPECT_EQ(SpriteOf(card->mIcon.get()), c.icon) << c.path;
        EXPECT_EQ(GroupShown(card->mCash.get()), c.prices) << c.path << " at level " << c.level;
        EXPECT_EQ(GroupShown(card->mCoins.get()), c.prices) << c.path << " at level " << c.level;
        EXPECT_EQ(ShownSelf(card->mIconLevel.get()), c.badge) << c.path << " at level " << c.level;
    }
    Player::mLevel = 2;
    // Enough for the price of 10.000 with a remainder, so the 2000 checked later proves that
    // exactly the price was taken.
    Player::mCash = 12000;
    Open(workshop->mPanelLicense.get());
    LicenceItem* l2 = Card<LicenceItem>("PanelLicense/Items/Panel/Licence2");
    EXPECT_EQ(l2->mCash->text, "10.000");
    EXPECT_EQ(l2->mCoins->text, "100");
    l2->OnClick();
    Settle();
    ASSERT_TRUE(Shown(buy->mCashButton.get()));
    buy->OnBuyCash();
    Settle();
    EXPECT_EQ(Player::mCash, 2000);
    EXPECT_TRUE(Career::mLicences[1]->mBought);
    // The same card object as before the purchase, and the page was not opened again: the purchase
    // itself has to redraw it.
    EXPECT_EQ(SpriteOf(l2->mIcon.get()), "ColorCar_2");
    EXPECT_FALSE(GroupShown(l2->mCash.get()));

    // An owned licence only shows itself.
    l2->OnClick();
    Settle();
    // The buy panel still opens for an owned licence, but without its cash button there is nothing
    // to pay a second time.
    EXPECT_TRUE(Shown(buy));
    EXPECT_FALSE(Shown(buy->mCashButton.get()));
}

TEST_F(CareerPages, ToolsPageMarksTheSetInUseOfEachKind) {
    // Draws the page as one character per tool, '#' where the red part of the button's background
    // is below 0.75. "#..#.." therefore means that entries 0 and 3 are marked.
    auto marked = [&] {
        std::string grey;
        for (const auto& ref : Interface::mPanelTools->mItems) {
            const tv::Image* back = ref->mButton->gameObject()->GetComponent<tv::Image>();
            grey += back->color.r < 0.75f ? '#' : '.';
        }
        return grey;
    };
    Open(workshop->mPanelTools.get());
    ASSERT_EQ(Interface::mPanelTools->mItems.size(), 6u);
    EXPECT_EQ(marked(), "#..#..");
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Interface::mPanelTools->mItems[i]->mTool, Career::mTools[i]) << i;
    // Three sets of each kind lie one after the other, so vulcanization set 3 is entry 3 + (3 - 1)
    // = 5. The toolbox mark at entry 0 must stay. The static is changed directly, so SetSelected
    // has to be called to redraw the marks.
    Career::mVulcanizationSet = 3;
    Interface::mPanelTools->SetSelected();
    EXPECT_EQ(marked(), "#....#");
}

TEST_F(CareerPages, AnElementVariantIsBoughtOnceAndChosenAgainForNothing) {
    Player::mLevel = 3;
    Player::mCash = 100000;
    Open(workshop->mPanelWorkshop.get());
    BuildingItem* first = Card<BuildingItem>("PanelWorkshopUpgrade/Building1");
    ASSERT_NE(first, nullptr);
    first->OnClick();
    Settle();
    // The first building is owned from the start, so its click leads to the page of its elements
    // and not to the buy panel.
    ASSERT_EQ(PanelMain::mPanelChildSelected.get(), Interface::mPanelItemsUpgrade.get());
    EXPECT_TRUE(ShownSelf(Interface::mPanelBottom->mHome.get()));
    PanelItemsUpgrade* page = Interface::mPanelItemsUpgrade.get();
    ASSERT_EQ(page->mGroups.size(), 6u);
    WorkshopElement* door1 = page->mDoors[1].get();
    ASSERT_NE(door1, nullptr);
    // Page and career use the same index for a variant, and the card must hold the career's own
    // record: the purchase below is checked on that record.
    EXPECT_EQ(door1->mBuildingElement, Career::mBuildings[0]->mDoor[1]);
    EXPECT_EQ(SpriteOf(door1->mIcon.get()), "W1_Door1Disabled");
    EXPECT_EQ(SpriteOf(page->mVentilations[2]->mIcon.get()), "W1_Ventilation2Disabled");
    EXPECT_TRUE(GroupShown(door1->mCash.get()));
    EXPECT_EQ(door1->mCash->text, "6.000");

    // A stale stored capacity: the career decides, one place and one for the variant bought.
    tv::Prefs::SetInt("maxCarsIn", 4);
    PrivateGarageData::MaxCarsIn = 1;
    // The rank is compared with its value before the purchase, so the check covers only the 3
    // points this door adds.
    const int rank = Player::mWorkshopBonus;
    door1->OnClick();
    Settle();
    ASSERT_TRUE(Shown(buy->mCashButton.get()));
    buy->OnBuyCash();
    Settle();
    EXPECT_EQ(Player::mCash, 94000);
    EXPECT_TRUE(Career::mBuildings[0]->mDoor[1]->mBought);
    EXPECT_EQ(Player::mWorkshopBonus, rank + 3);
    // One place plus one for the bought door gives 2, in memory and in the preferences. Counting
    // on from the stored 4 would have given 5.
    EXPECT_EQ(PrivateGarageData::MaxCarsIn, 2);
    EXPECT_EQ(tv::Prefs::GetInt("maxCarsIn", 0), 2);
    EXPECT_EQ(SpriteOf(door1->mIcon.get()), "W1_Door1");

    // Chosen again: neither the capacity nor the rank moves.
    door1->onYes();
    EXPECT_EQ(Player::mWorkshopBonus, rank + 3);
    EXPECT_EQ(PrivateGarageData::MaxCarsIn, 2);
    EXPECT_EQ(Player::mCash, 94000);

    page->Back();
    Settle();
    EXPECT_EQ(PanelMain::mPanelChildSelected.get(), static_cast<PanelMain*>(Interface::mPanelWorkshopUpgrade.get()));
}

TEST_F(CareerPages, TheSecondBuildingIsLockedPricedThenBoughtAndTheRankLineFollows) {
    struct Case {
        int level;
        bool prices, badge;
    };
    // Level 9 is the threshold: one level below it the card shows the badge, at it the prices. The
    // picture stays the disabled one at both levels, as it depends on ownership.
    for (const Case& c : {Case{8, false, true}, Case{9, true, false}}) {
        Player::mLevel = c.level;
        Open(workshop->mPanelWorkshop.get());
        BuildingItem* second = Card<BuildingItem>("PanelWorkshopUpgrade/Building2");
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(SpriteOf(second->mIcon.get()), "W2Disabled");
        EXPECT_EQ(GroupShown(second->mCash.get()), c.prices) << c.level;
        EXPECT_EQ(ShownSelf(second->mIconLevel.get()), c.badge) << c.level;
    }
    Player::mCash = 60000;
    BuildingItem* second = Card<BuildingItem>("PanelWorkshopUpgrade/Building2");
    EXPECT_EQ(second->mCash->text, "50.000");
    second->OnClick();
    Settle();
    ASSERT_TRUE(Shown(buy->mCashButton.get()));
    buy->OnBuyCash();
    Settle();
    EXPECT_TRUE(Career::mBuildings[1]->mBought);
    EXPECT_EQ(Player::mCash, 10000);
    EXPECT_EQ(Player::mWorkshopBonus, 28);
    EXPECT_EQ(SpriteOf(second->mIcon.get()), "W2");
    // The rank line is read after the page was opened again, with the bonus of 28 already in
    // place.
    Open(workshop->mPanelWorkshop.get());
    auto* page = Interface::mPanelWorkshopUpgrade.get();
    ASSERT_TRUE(page->mInfo);
    // Searches only for the coloured number, so the translated words around it do not matter.
    EXPECT_NE(page->mInfo->text.find("<color=orange>28% </color>"), std::string::npos) << page->mInfo->text;
}

TEST_F(CareerPages, TheCatalogueListsEveryModelOnceAndAPartListIsNeverDoubled) {
    Open(workshop->mPanelShop.get());
    PanelShop* shop = Interface::mPanelShop.get();
    ASSERT_EQ(shop->mItems.size(), CarData::mList.size());
    for (size_t i = 0; i < shop->mItems.size(); ++i) EXPECT_EQ(shop->mItems[i]->mCarData, CarData::mList[i].get()) << i;
    // Leaving for another page and coming back must not append the models a second time.
    Open(workshop->mPanelMain.get());
    Open(workshop->mPanelShop.get());
    EXPECT_EQ(shop->mItems.size(), CarData::mList.size());

    const CarData& car = *CarData::mList[0];
    size_t engines = 0;
    for (const UnitData* p : car.mParts) engines += p->mType == UnitState::Engine;
    // The expected number comes from the car's own part table. With a single engine a wrongly
    // filled list would be harder to notice, so more than one is required.
    ASSERT_GT(engines, 1u);
    Player::mLevel = 1;
    PanelParts* parts = Interface::mPanelParts.get();
    // Counts the active children of the list and the distinct parts they show. Two cards for one
    // part would give 2 active but 1 distinct, and so would an active child that is no part card.
    // Inactive children are ignored.
    auto listed = [&] {
        size_t active = 0;
        std::set<const UnitData*> seen;
        for (const auto& c : parts->mItemsContent->gameObject()->children())
            if (c->activeSelf()) {
                ++active;
                if (auto* item = c->GetComponent<ShopItem>()) seen.insert(item->mPart);
            }
        EXPECT_EQ(seen.size(), active) << "a part is listed twice";
        return active;
    };
    shop->mItems[0]->onEngine();
    Settle();
    ASSERT_EQ(parts->mItems.size(), engines);
    EXPECT_EQ(listed(), engines);
    for (const auto& ref : parts->mItems) {
        // A part whose level equals the player's is available; only a higher one is locked, with
        // the badge shown and the icon at a quarter of its opacity.
        const bool locked = ref->mPart->mLevel > Player::mLevel;
        EXPECT_EQ(ShownSelf(ref->mIconLevel.get()), locked);
        EXPECT_FLOAT_EQ(ref->mIcon->color.a, locked ? 0.25f : 1.0f);
    }

    // Left by Home, opened again on the same group: the old cards went back to the pool first.
    PanelMain::mPanelSelected->Home();
    Settle();
    workshop->Show();
    Settle();
    Open(workshop->mPanelShop.get());
    // Same car and same group as before, so cards left over from the first visit would double the
    // count.
    shop->mItems[0]->onEngine();
    Settle();
    EXPECT_EQ(parts->mItems.size(), engines);
    EXPECT_EQ(listed(), engines);

    // Leaving with Back has to empty the list at once, both the page's own record of its cards and
    // the active objects under it.
    parts->Back();
    Settle();
    EXPECT_TRUE(parts->mItems.empty());
    EXPECT_EQ(listed(), 0u);
    EXPECT_EQ(PanelMain::mPanelChildSelected.get(), static_cast<PanelMain*>(shop));
}

TEST_F(CareerPages, EveryPictureThePagesAskForExists) {
    std::vector<std::string> names;
    // The first model is named "C_1" and the others "Car_n", so the names are written out here
    // instead of being built from a number.
    for (const char* m : {"C_1", "Car_2", "Car_3", "Car_4", "Car_5", "Car_6"})
        for (const char* look : {"Color", "Disabled"}) names.push_back(std::string(look) + m);
    // Builds the names by the pattern of the pages, for example "W1_Door0" and "W1_Door0Disabled",
    // with variants 0 to 2 in each of the six groups.
    for (int w = 1; w <= 2; ++w) {
        names.push_back("W" + std::to_string(w));
        names.push_back("W" + std::to_string(w) + "Disabled");
        for (const char* g : {"Door", "Floor", "Wall", "Ceiling", "Cabinets", "Ventilation"})
            for (int v = 0; v < 3; ++v)
                for (const char* tail : {"", "Disabled"})
                    names.push_back("W" + std::to_string(w) + "_" + g + std::to_string(v) + tail);
    }
    // The check does not stop at a failure, so one run names every missing picture.
    for (const std::string& n : names) EXPECT_NE(Content::GetIcon(n), nullptr) << n;
    for (const auto& car : CarData::mList)
        for (const UnitData* part : car->mParts) EXPECT_NE(Content::GetUnitUI(part->mIcon), nullptr) << part->mIcon;
}

TEST_F(CareerPages, AGridPageLaysItsCardsInTwelveColumnsOfThreeOnEachActivation) {
    // The page is built by hand with the child path "ScrollView" and "Items", before the component
    // is added. The assertion on mItems shows that the component finds its list by itself.
    tv::SceneObject* page = root->CreateChild("PanelShopChassis");
    page->AddComponent<tv::RectTransform>();
    page->CreateChild("ScrollView")->CreateChild("Items")->AddComponent<tv::RectTransform>();
    auto* grid = page->AddComponent<PanelShopChassis>();
    Frame();
    ASSERT_TRUE(grid->mItems);
    for (size_t activations = 1; activations <= 2; ++activations) {
        page->SetActive(true);
        Frame();
        const auto& cards = grid->mItems->gameObject()->children();
        // Each activation adds another 36 cards to those already there, so the second pass expects
        // 72. The positions are checked on the first 36.
        ASSERT_EQ(cards.size(), 36 * activations);
        for (size_t i = 0; i < 36; ++i) {
            const tv::Vec2 at = cards[i]->GetComponent<tv::RectTransform>()->anchoredPosition;
            // Cards fill a column from top to bottom before the next one starts. Card 4 is in
            // column 4 / 3 = 1 and row 4 % 3 = 1, which puts it at x = 260 and y = -210.
            EXPECT_FLOAT_EQ(at.x, 50.0f + 210.0f * static_cast<float>(i / 3)) << i;
            EXPECT_FLOAT_EQ(at.y, -80.0f - 130.0f * static_cast<float>(i % 3)) << i;
        }
        EXPECT_FLOAT_EQ(grid->mItems->sizeDelta.x, 2610.0f);
        // Switched off at the end of a pass so that the next one activates the page anew.
        page->SetActive(false);
        Frame();
    }
}

} // namespace
