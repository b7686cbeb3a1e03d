/*
 * Drives the tool cards through their whole cycle: how a set is displayed, how an owned one is
 * installed and how a new one is paid for. The fixture fills the shared Career, Content and Player
 * state, and a card built by hand reads one row of it. A click on the card leads to the buy panel
 * or the question panel, and the answer changes the set in use and the station standing in the
 * workshop. That state is static, so the fixture sets it up afresh and clears its lists
 * afterwards. A separate test checks the table of sets and what a new career owns.
 */
#include "../ui/UiTestSupport.h"

#include "engine/assets/Resources.h"
#include "game/career/Building.h"
#include "game/career/Career.h"
#include "game/career/PanelBuy.h"
#include "game/core/Content.h"
#include "game/core/PoolManager.h"
#include "game/minigames/RegisterMiniGames.h"
#include "game/minigames/Tool.h"
#include "game/minigames/ToolItem.h"
#include "game/ui/PanelQuestion.h"
#include "game/workshop/RegisterWorkshop.h"
#include "game/workshop/Workshop.h"

#include <memory>
#include <string>

namespace {

// Makes a template in memory, so the tests can offer stations and markers without any content on
// disk.
std::shared_ptr<tv::Template> Prefab(const std::string& name, tv::Json json) {
    auto t = std::make_shared<tv::Template>();
    t->name = name;
    t->json = std::move(json);
    return t;
}

// A null pointer counts as not shown, and so does an object whose own flag is on under a hidden
// parent.
bool Shown(const tv::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
bool Shown(const tv::SceneObject* o) { return o && o->activeInHierarchy(); }

// The tools page's cards without the page: one card per tool set, a workshop with its markers,
// and station templates for every set.
class ToolCard : public InterfaceFixture {
protected:
    void SetUp() override {
        InterfaceFixture::SetUp();
        RegisterWorkshopTypes();
        RegisterMiniGameTypes();
        ToolData::Init();
        // The list is emptied before Init, so ownership left by an earlier test cannot reach the
        // cards.
        Career::mTools.clear();
        Career::Init();
        Career::mToolboxSet = Career::mVulcanizationSet = Career::mWorkshopSet = 1;
        Content::Init();
        // The loaded tools are replaced by six bare templates, Narzedzia1 to 3 and Wulkanizacja1
        // to 3. They carry just a name, which is what Station looks for.
        Content::mTools.clear();
        for (const char* kind : {"Narzedzia", "Wulkanizacja"})
            for (int i = 1; i <= 3; ++i) {
                const std::string name = kind + std::to_string(i);
                Content::mTools.push_back(Prefab(name, {{"name", name}}));
            }
        tv::Resources::Put("Workshops/W1/W1_Marker_poz",
                           Prefab("W1_Marker_poz", {{"name", "W1_Marker_poz"},
                                                    {"children", {{{"name", "Narzedzia_poz"}, {"pos", {-6.9, 0, 2.8}}},
                                                                  {{"name", "Wulkanizacja_poz"}, {"pos", {6, 0, 0.4}}}}}}));
        tv::SceneManager::ActiveScene()->CreateRoot("Pool");
        // The workshop comes first, then its markers, then the first toolbox. The tests rely on
        // Narzedzia1 already standing there when they begin.
        Player::mWorkshop.Reset(tv::SceneManager::ActiveScene()->CreateRoot("Workshop")->AddComponent<Workshop>());
        Building::SetMarkers();
        Building::SetTool(ToolType::Toolbox, 1);
        buy = Interface::mPanelBuy.get();
        question = Interface::mPanelQuestion.get();
        ASSERT_TRUE(buy && question);
    }
    void TearDown() override {
        Content::mTools.clear();
        Career::mTools.clear();
        Career::mToolboxSet = Career::mVulcanizationSet = 1;
        Player::mWorkshop.Reset();
        InterfaceFixture::TearDown();
    }

    // The row is an index into Career::mTools and is not checked: 0 to 2 are toolboxes and 3 to 5
    // the tyre stations. The children are all created before the ToolItem is added and Set is
    // called, so the card finds them complete.
    ToolItem* Card(int row) {
        tv::SceneObject* card = root->CreateChild("Card" + std::to_string(row));
        card->AddComponent<tv::Image>();
        card->AddComponent<tv::Button>();
        card->CreateChild("Icon")->AddComponent<tv::Image>();
        tv::SceneObject* level = card->CreateChild("Level");
        level->AddComponent<tv::Image>();
        level->CreateChild("Count")->AddComponent<tv::Text>();
        card->CreateChild("Cash")->CreateChild("Count")->AddComponent<tv::Text>();
        card->CreateChild("Coins")->CreateChild("Count")->AddComponent<tv::Text>();
        ToolItem* item = card->AddComponent<ToolItem>();
        item->Set(Career::mTools[static_cast<size_t>(row)]);
        return item;
    }
    // Returns the name of the first workshop child containing the key, or an empty string when
    // there is none. Comparing the full name shows which number of the set is installed.
    std::string Station(const char* key) const {
        Workshop* w = Player::mWorkshop.get();
        for (const auto& c : w->gameObject()->children())
            if (c->name.find(key) != std::string::npos) return c->name;
        return {};
    }

    PanelBuy* buy = nullptr;
    PanelQuestion* question = nullptr;
};

TEST_F(ToolCard, ACardShowsItsSetAsOwnedPricedOrLocked) {
    struct Case {
        int row;
        int level;
        const char* icon;
        bool prices, badge;
    };
    // The levels come in pairs around the limit. Row 1 needs level 8 and is tried at 7 and 8, row
    // 5 needs 20 and is tried at 19 and 20. Below the limit the card shows the level badge, from
    // the limit on the prices, and an owned set shows neither.
    const Case cases[] = {
        {0, 1, "Toolbox_1", false, false},          {3, 1, "Vulcanization_1", false, false},
        {1, 7, "Toolbox_2Disabled", false, true},   {1, 8, "Toolbox_2Disabled", true, false},
        {5, 19, "Vulcanization_3Disabled", false, true}, {5, 20, "Vulcanization_3Disabled", true, false},
    };
    for (const Case& c : cases) {
        Player::mLevel = c.level;
        ToolItem* item = Card(c.row);
        ASSERT_TRUE(item->mIcon && item->mIcon->sprite) << c.icon;
        EXPECT_EQ(item->mIcon->sprite->name, c.icon);
        // mCash and mCoins are the inner texts, so the check looks at their parents, the blocks
        // that hold an amount.
        EXPECT_EQ(Shown(item->mCash->gameObject()->parent()), c.prices) << c.row << " at level " << c.level;
        EXPECT_EQ(Shown(item->mCoins->gameObject()->parent()), c.prices) << c.row << " at level " << c.level;
        EXPECT_EQ(Shown(item->mIconLevel.get()), c.badge) << c.row << " at level " << c.level;
    }
    Player::mLevel = 8;
    ToolItem* t2 = Card(1);
    // Amounts are written with a dot between the thousands.
    EXPECT_EQ(t2->mCash->text, "3.500");
    EXPECT_EQ(t2->mCoins->text, "35");
    EXPECT_EQ(t2->mLevel->text, "8");
}

TEST_F(ToolCard, TheSetInUseOnlyShowsItsOfferAndAnotherOwnedSetAsksBeforeItIsInstalled) {
    ToolItem* t1 = Card(0);
    ToolItem* t2 = Card(1);
    t1->OnClick();
    Settle();
    // For the set already in use the dialog opens without either way to pay, and cancelling it
    // changes nothing.
    EXPECT_TRUE(Shown(buy));
    EXPECT_FALSE(Shown(buy->mCashButton.get()));
    EXPECT_FALSE(Shown(buy->mCoinsButton.get()));
    EXPECT_EQ(Career::mToolboxSet, 1);
    buy->OnCancel();
    Settle();

    // The set is marked as bought directly, without a purchase, and the card is given its row
    // again to take in the change.
    Career::mTools[1]->mBought = true;
    t2->Set(Career::mTools[1]);
    t2->OnClick();
    Settle();
    ASSERT_TRUE(Shown(question));
    // Answering no must leave both the number in Career and the station in the workshop as they
    // were.
    t2->onNo();
    Settle();
    EXPECT_FALSE(Shown(question));
    EXPECT_EQ(Career::mToolboxSet, 1);
    EXPECT_EQ(Station("Narzedzia"), "Narzedzia1");

    // The first answer closed the question, so the card has to be clicked again before yes can be
    // given.
    t2->OnClick();
    Settle();
    t2->onYes();
    EXPECT_EQ(Career::mToolboxSet, 2);
    EXPECT_EQ(Station("Narzedzia"), "Narzedzia2");
    tv::SceneObject* placed = Player::mWorkshop->gameObject()->Find("Narzedzia2");
    ASSERT_NE(placed, nullptr);
    // The new station stands at the x of the Narzedzia_poz marker from the fixture.
    EXPECT_NEAR(placed->transform().position().x, -6.9f, 1e-4f);
}

TEST_F(ToolCard, ASetIsBoughtThroughTheBuyDialogOnlyWhenThePlayerCanPay) {
    Player::mLevel = 20;
    // The cash covers the price of 10000 with as much left over, while 10 coins fall short of 100.
    // One card can thus show both outcomes.
    Player::mCash = 20000;
    Player::mCoins = 10;
    ToolItem* v3 = Card(5);
    v3->OnClick();
    Settle();
    ASSERT_TRUE(Shown(buy));
    ASSERT_TRUE(Shown(buy->mCashButton.get()));
    EXPECT_EQ(buy->mCashCount->text, "10.000");
    EXPECT_EQ(buy->mCoinsCount->text, "100");

    // Too few coins: nothing is paid, nothing is bought, the dialog stays closed.
    buy->OnCoins();
    Settle();
    ASSERT_TRUE(Shown(question));
    // The player agrees to pay with coins, and the refusal has to come after that answer.
    buy->onYesCoins();
    Settle();
    EXPECT_EQ(Player::mCoins, 10);
    EXPECT_FALSE(Career::mTools[5]->mBought);
    EXPECT_EQ(Career::mVulcanizationSet, 1);

    v3->OnClick();
    Settle();
    buy->OnBuyCash();
    Settle();
    // The price is taken once: 20000 less 10000. The bought set is also installed at once, without
    // a further question.
    EXPECT_EQ(Player::mCash, 10000);
    EXPECT_TRUE(Career::mTools[5]->mBought);
    EXPECT_EQ(Career::mVulcanizationSet, 3);
    EXPECT_EQ(Station("Wulkanizacja"), "Wulkanizacja3");
    // The card redraws itself after the purchase, as nothing in the test calls Set again.
    EXPECT_EQ(v3->mIcon->sprite->name, "Vulcanization_3");
}



TEST(ToolTable, SixSetsInTableOrderAndANewCareerOwnsTheFirstOfEachKind) {
    // Init is called twice on purpose: the table must still hold six rows and not twelve.
    ToolData::Init();
    ToolData::Init();
    ASSERT_EQ(ToolData::mList.size(), 6u);
    const char* codes[] = {"T1", "T2", "T3", "V1", "V2", "V3"};
    const int cash[] = {0, 3500, 5000, 0, 7500, 10000};
    const int level[] = {1, 8, 16, 1, 10, 20};
    Career::mTools.clear();
    Career::Init();
    ASSERT_EQ(Career::mTools.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        const ToolData& row = *ToolData::mList[i];
        EXPECT_EQ(row.mCode, codes[i]);
        EXPECT_EQ(row.mType, i < 3 ? ToolType::Toolbox : ToolType::Vulcanization);
        // The index starts again at 0 for each kind, so V1 in row 3 has index 0, while the station
        // names count from 1.
        EXPECT_EQ(row.mIndex, static_cast<int>(i % 3));
        EXPECT_EQ(row.mCash, cash[i]);
        EXPECT_EQ(row.mLevel, level[i]);
        // Rows 0 and 3, the two free sets, are owned from the start.
        EXPECT_EQ(Career::mTools[i]->mBought, i % 3 == 0) << codes[i];
    }
    // The list is static and this test has no fixture to empty it.
    Career::mTools.clear();
}

} // namespace
