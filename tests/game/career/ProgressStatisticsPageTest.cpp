// The statistics page, its detail page and the trophy pop-up, over records set up here.
#include "../ui/UiTestSupport.h"

#include "game/career/Achievement.h"
#include "game/career/PanelEndStatistic.h"
#include "game/career/PanelStatistics.h"
#include "game/career/PanelStatisticsInfo.h"
#include "game/career/StatisticsItem.h"
#include "game/core/Content.h"
#include "game/core/Helper.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

std::string SpriteOf(const tv::Image* i) { return i && i->sprite ? i->sprite->name : std::string(); }
bool Shown(const tv::Component* c) { return c && c->gameObject()->activeSelf(); }

// Builds one record for each row of the trophy table and hands them all to the page, so a test can
// set a counter and look at the tile that shows it.
class StatisticsPages : public InterfaceFixture {
protected:
    void SetUp() override {
        InterfaceFixture::SetUp();
        Content::Init();
        AchievementData::Init();
        Achievement::mList.clear();
        // New records for every test: counters changed by one test cannot reach the next.
        for (const auto& row : AchievementData::mList) Achievement::mList.push_back(std::make_shared<Achievement>(row));
        // Must point at the record in the list and not at a copy, so that both show the same
        // counter.
        Achievement::mHighscore = Find(AchievementState::Highscore);
        page = Interface::mPanelStatistics.get();
        ASSERT_NE(page, nullptr);
        for (const auto& s : Achievement::mList) page->AddItem(s);
    }
    void TearDown() override {
        Achievement::mList.clear();
        // This pointer shares ownership, so clearing the list alone would keep the high score
        // record alive.
        Achievement::mHighscore.reset();
        InterfaceFixture::TearDown();
    }
    static std::shared_ptr<Achievement> Find(AchievementState type) {
        for (const auto& s : Achievement::mList)
            if (s->mData->mType == type) return s;
        return nullptr;
    }
    // Finds a tile by the record it holds now. Null is possible even for a type in the table,
    // because records with the same name share one tile.
    StatisticsItem* Tile(AchievementState type) const {
        for (const auto& ref : page->mItems)
            if (ref && ref->mStatistics && ref->mStatistics->mData->mType == type) return ref.get();
        return nullptr;
    }
    PanelStatistics* page = nullptr;
};

TEST_F(StatisticsPages, OneTileEachTrophyGreyUntilItsTarget) {
    // Counts the distinct names by comparing each record with those before it: the names A, B, A
    // would give 2. This is the number of tiles expected.
    size_t names = 0;
    for (size_t i = 0; i < Achievement::mList.size(); ++i) {
        bool seen = false;
        for (size_t j = 0; j < i; ++j) seen |= Achievement::mList[j]->mData->mName == Achievement::mList[i]->mData->mName;
        names += seen ? 0 : 1;
    }
    EXPECT_EQ(page->mItems.size(), names);
    for (const auto& s : Achievement::mList) page->AddItem(s);
    EXPECT_EQ(page->mItems.size(), names) << "a trophy already shown gets no second tile";

    auto services = Find(AchievementState::Services);
    // Half of the target: the percentage is shown, but the picture stays the disabled one until
    // the whole target is reached.
    services->mCount = services->mData->mTotal / 2;
    page->Show();
    Settle();
    StatisticsItem* tile = Tile(AchievementState::Services);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(SpriteOf(tile->mIcon.get()), "Statistics_ServicesDisabled");
    EXPECT_EQ(tile->mPercent->text, "50%");
    EXPECT_TRUE(Shown(tile->mPercent.get()) && Shown(tile->mMiniIcon.get()));
    services->mCount = services->mData->mTotal;
    // The counter is changed directly on the record, so the page is closed and opened again to
    // make its tiles read it. The tile itself is kept, which is why the pointer stays usable.
    page->Hide();
    Settle();
    page->Show();
    Settle();
    EXPECT_EQ(SpriteOf(tile->mIcon.get()), "Statistics_Services");
    EXPECT_EQ(tile->mPercent->text, "100%");

    StatisticsItem* high = Tile(AchievementState::Highscore);
    ASSERT_NE(high, nullptr);
    // The high score has no target to measure against, so it shows its counter without a
    // percentage.
    EXPECT_FALSE(Shown(high->mPercent.get()) || Shown(high->mMiniIcon.get()));
    EXPECT_TRUE(Shown(high->mCount.get()));
}

TEST_F(StatisticsPages, TheDetailPageShowsCounterAndTargetByKind) {
    // The last flag tells whether the detail page shows a target, which the high score lacks.
    struct Case {
        AchievementState type;
        int64_t count;
        const char* counter;
        bool target;
    };
    // Counters go past the 32-bit range and are shown whole.
    const Case cases[] = {
        {AchievementState::Cash, 1234567, "$1.234.567", true},
        {AchievementState::WorkshopRank, 40, "40%", true},
        {AchievementState::Services, 2500, "2.500", true},
        {AchievementState::Highscore, 98765, "98.765", false},
        {AchievementState::Cash, 3000000000, "$3.000.000.000", true},
        {AchievementState::Coins, 6000000000, "6.000.000.000", true},
    };
    page->Show();
    Settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.type));
        auto s = Find(c.type);
        ASSERT_NE(s, nullptr);
        s->mCount = c.count;
        StatisticsItem* tile = Tile(c.type);
        ASSERT_NE(tile, nullptr);
        // The counter was changed while the page was already open, so the tile is refreshed by
        // hand.
        tile->Set();
        // A tile shows the bare number, and only the detail page adds the sign: 1234567 in cash
        // reads "1.234.567" on the tile and "$1.234.567" on the detail page.
        EXPECT_EQ(tile->mCount->text, c.type == AchievementState::Cash || c.type == AchievementState::WorkshopRank
                                          ? Helper::ToNumber(c.count)
                                          : std::string(c.counter));
        tile->onClick();
        Settle();
        // The page holds the detail page by a more general type, so the cast also checks that it
        // is the expected kind.
        auto* info = dynamic_cast<PanelStatisticsInfo*>(page->mPanelStaticticsInfo.get());
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->gameObject()->activeSelf());
        EXPECT_EQ(info->mCount->text, c.counter);
        EXPECT_EQ(Shown(info->mName.get()), c.target);
        EXPECT_EQ(Shown(info->mIconTotal.get()), c.target);
        EXPECT_EQ(info->mInfo->text, Localization::Get(s->mData->mInfo));
        if (c.target) {
            EXPECT_EQ(info->mPercent->text, std::to_string(s->GetPercent()) + "%");
        }
        info->Back();
        Settle();
        // Going back must bring the tiles into view again, as the next round clicks on one of
        // them.
        EXPECT_TRUE(page->mPanelMain->gameObject()->activeSelf());
    }
}

TEST_F(StatisticsPages, TheTrophyPopUpShowsTheReachedTrophyAndClosesOnce) {
    auto s = Find(AchievementState::Repaired);
    s->mCount = s->mData->mTotal;
    PanelEndStatistic* popup = Interface::mPanelEndStatistics.get();
    ASSERT_NE(popup, nullptr);
    // The record is set before Show, so the pop-up has its texts and picture when it opens.
    popup->Set(s);
    popup->Show();
    Settle();
    EXPECT_EQ(popup->mTitle->text, Localization::Get(TranslateState::CongratulationsStatistic));
    EXPECT_EQ(popup->mInfo->text, Localization::Get(s->mData->mName, s->mCount));
    EXPECT_EQ(SpriteOf(popup->mIcon.get()), "Statistics_Repaired");
    popup->onClick();
    EXPECT_TRUE(popup->IsHiding());
    // A second click during the closing must neither stop it nor start another. The empty list of
    // shown panels at the end proves that no entry was left behind.
    popup->onClick();
    Settle();
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_TRUE(Panel::mShowed.empty());
}

} // namespace
