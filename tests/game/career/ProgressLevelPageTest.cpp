// The level-up pop-up: what a new player level makes available, listed over a few frames.
#include "../ui/UiTestSupport.h"

#include "engine/platform/Prefs.h"
#include "game/career/Building.h"
#include "game/career/BuildingElement.h"
#include "game/career/Career.h"
#include "game/career/LevelItem.h"
#include "game/career/Licence.h"
#include "game/career/PanelLevel.h"
#include "game/core/Content.h"
#include "game/core/PoolManager.h"
#include "game/minigames/RegisterMiniGames.h"
#include "game/minigames/ToolData.h"
#include "game/vehicles/CarData.h"
#include "game/workshop/RegisterWorkshop.h"
#include "support/TempDir.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A copy of what one row of the pop-up shows, so that a result stays readable after the panel is
// hidden or filled again. The flag is true for rows on the simple button background, which bikes
// and their parts use, while licences, tools, buildings and elements do not.
struct Entry {
    std::string caption, icon;
    bool simple;
};

// Starts each test with a fresh career in which every licence is bought, then reads the rows of
// the level pop-up as plain entries.
class LevelPopUp : public InterfaceFixture {
protected:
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
        Clear();
        Career::Init();
        Content::Init();
        tv::SceneManager::ActiveScene()->CreateRoot("Pool");
        // Bikes are listed for licensed models, so owning all licences lets the tests look at any
        // model in the tables.
        for (auto& l : Career::mLicences) l->mBought = true;
        panel = Interface::mPanelLevel.get();
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override {
        Clear();
        // The pool of rows is static and would otherwise carry objects of this scene into the next
        // test.
        PoolManager::mLevelItem.clear();
        tv::Prefs::Close();
        InterfaceFixture::TearDown();
    }
    static void Clear() {
        Career::mLicences.clear();
        Career::mTools.clear();
        Career::mBuildings.clear();
        Career::mWorkshopSet = Career::mToolboxSet = Career::mVulcanizationSet = 1;
        Building::mSelected = 0;
    }
    // Reaches `level` and lets the listing run to its end.
    std::vector<Entry> Reach(int level) {
        // Level and pending flag are set by hand, as no experience is earned here. Show then
        // starts the listing.
        Player::mLevel = level;
        Player::mInfoLevel = true;
        panel->Show();
        // Rows are added over several frames, and eight must be enough for the longest list used
        // here. A slower listing would be read half finished.
        for (int i = 0; i < 8; ++i) Frame();
        return Entries();
    }
    // Skips references whose row no longer exists, so the result can be shorter than the panel's
    // list. The order of the rows is kept, because tests rely on it.
    std::vector<Entry> Entries() const {
        std::vector<Entry> out;
        for (const auto& ref : panel->mItems) {
            const LevelItem* item = ref.get();
            if (!item) continue;
            const tv::Image* icon = item->mIcon.get();
            const tv::Image* back = item->mBackground.get();
            out.push_back({item->Caption(), icon && icon->sprite ? icon->sprite->name : std::string(),
                           back && back->sprite == Content::mButtonSimple});
        }
        return out;
    }
    // Compares the picture only. A licence and a bike of the same model share a picture, so
    // callers who must tell them apart also look at the simple flag.
    static bool Has(const std::vector<Entry>& list, const std::string& icon) {
        return std::any_of(list.begin(), list.end(), [&](const Entry& e) { return e.icon == icon; });
    }
    // Counts the parts of exactly this level, not those up to it: the pop-up announces only what
    // is new.
    static int PartsAt(const CarData& car, int level) {
        return static_cast<int>(std::count_if(car.mParts.begin(), car.mParts.end(),
                                              [&](const UnitData* u) { return u && u->mLevel == level; }));
    }

    tvtest::TempDir mDir{"level-popup"};
    PanelLevel* panel = nullptr;
};

TEST_F(LevelPopUp, ListsLicencesToolsAndBikesOfTheLevelOnly) {
    const std::vector<Entry> eight = Reach(8);
    ASSERT_GE(eight.size(), 2u);
    // Licences come first and tools after them, so the two rows can be checked by position.
    EXPECT_EQ(eight[0].icon, "ColorCar_5");
    EXPECT_EQ(eight[1].icon, "Toolbox_2");
    EXPECT_FALSE(eight[0].simple || eight[1].simple);
    EXPECT_FALSE(Has(eight, "ColorC_1")) << "the first model has no part of level 8";
    EXPECT_FALSE(Player::mInfoLevel) << "the listing takes the pending level-up";
    EXPECT_EQ(panel->mRect->sizeDelta, tv::Vec2(870, 470));
    EXPECT_TRUE(panel->mInfo->gameObject()->activeSelf());
    EXPECT_EQ(panel->mTitle->text, Localization::Get(TranslateState::CongratulationsPlayer, 8));

    // A new run starts from an empty list; the building of its level comes before the bikes.
    panel->HideSilent();
    // The panel is hidden first, so this is a new run and not a second Show during the old one,
    // which would keep the old list.
    const std::vector<Entry> nine = Reach(9);
    ASSERT_GE(nine.size(), 3u);
    EXPECT_EQ(nine[0].icon, "W2Small");
    // The same picture may still appear as a bike with new parts, so only a row without the simple
    // background would be the repeated licence.
    EXPECT_FALSE(std::any_of(nine.begin(), nine.end(), [](const Entry& e) { return e.icon == "ColorCar_5" && !e.simple; }))
        << "the licence of level 8 is not listed again";
    EXPECT_EQ(nine[1].icon, "ColorC_1");
    EXPECT_TRUE(nine[1].simple);
    EXPECT_EQ(nine[1].caption, Localization::Get(TranslateState::AvailableNewParts));
    EXPECT_EQ(static_cast<int>(std::count_if(nine.begin(), nine.end(), [](const Entry& e) { return e.icon == "ColorC_1"; })), 1)
        << "two licences of one model give one bike entry";
}

TEST_F(LevelPopUp, ALevelThatUnlocksNothingShowsTheSmallPopUp) {
    // A level far above those in the tables, so no row can qualify. The pop-up then uses its small
    // size and hides the info line.
    EXPECT_TRUE(Reach(5000).empty());
    EXPECT_EQ(panel->mRect->sizeDelta, tv::Vec2(468, 244));
    EXPECT_FALSE(panel->mInfo->gameObject()->activeSelf());
}

TEST_F(LevelPopUp, ElementsOfABoughtBuildingAppearAtTheirLevel) {
    const auto& rows = BuildingElementData::mList;
    // Takes the level from the table instead of fixing it here. Level 1 is left out because the
    // test is about an element that becomes available later.
    auto row = std::find_if(rows.begin(), rows.end(), [](const auto& r) {
        return r->mType == BuildingType::Building1 && r->mLevel > 1;
    });
    ASSERT_NE(row, rows.end());
    const std::vector<Entry> list = Reach((*row)->mLevel);
    EXPECT_TRUE(std::any_of(list.begin(), list.end(), [&](const Entry& e) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: "W1_Door1" passes, while a name with "W1_" further inside does not.
        return e.icon.rfind("W1_", 0) == 0 && e.caption == Localization::Get((*row)->mName) && !e.simple;
    })) << "the first building is owned from the start: its elements of the level are listed";
}

TEST_F(LevelPopUp, EveryLicensedModelWithPartsOfTheLevelIsListed) {
    const CarData* first = CarData::Get(CarState::C_1);
    ASSERT_NE(first, nullptr);
    // A level at which the first model has no new part but a later one has.
    for (int level = 2; level < 60; ++level) {
        if (PartsAt(*first, level) > 0) continue;
        for (const auto& car : CarData::mList) {
            if (car->mType == CarState::C_1 || PartsAt(*car, level) == 0) continue;
            const std::vector<Entry> list = Reach(level);
            const std::string icon = "Color" + ToString(car->mType);
            auto at = std::find_if(list.begin(), list.end(),
                                   [&](const Entry& e) { return e.icon == icon && e.simple; });
            ASSERT_NE(at, list.end()) << "level " << level << ": " << icon;
            // A model's row is followed directly by one row for each of its new parts. With two
            // parts, the rows at + 1 and at + 2 must be simple and carry a caption other than the
            // general one for new parts.
            for (int i = 1; i <= PartsAt(*car, level); ++i) {
                ASSERT_LT(at + i, list.end());
                EXPECT_TRUE(at[i].simple);
                EXPECT_NE(at[i].caption, Localization::Get(TranslateState::AvailableNewParts)) << "its parts follow it";
            }
            // A model without parts of the level gets no entry of its own.
            for (const auto& other : CarData::mList) {
                // The reverse check: models without a part of this level must not appear as a bike
                // row.
                if (PartsAt(*other, level) != 0) continue;
                EXPECT_FALSE(std::any_of(list.begin(), list.end(), [&](const Entry& e) {
                    return e.simple && e.icon == "Color" + ToString(other->mType);
                })) << ToString(other->mType);
            }
            return;
        }
    }
    // Reports a skip when the tables offer no such level, so that the test does not pass without
    // having checked anything.
    GTEST_SKIP() << "no such level in the part tables";
}

// A run cut off early (the pop-up hidden or switched off) neither sticks nor keeps the level-up
// pending; a second Show while a run goes on keeps the first run's list.
TEST_F(LevelPopUp, ACutRunDoesNotStickAndShowingTwiceListsOnce) {
    struct Case {
        const char* what;
        void (*cut)(PanelLevel*);
    };
    const Case cases[] = {
        {"hidden", [](PanelLevel* p) { p->Hide(); }},
        {"switched off", [](PanelLevel* p) { p->gameObject()->SetActive(false); }},
    };
    // The length of an undisturbed run, against which the later runs are measured.
    const size_t full = Reach(8).size();
    panel->HideSilent();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player::mLevel = 8;
        Player::mInfoLevel = true;
        panel->Show();
        // No frame passes between Show and the cut, so the run is stopped at its very start. Both
        // flags must be down right away, before any further frame could clear them.
        c.cut(panel);
        EXPECT_FALSE(panel->JustShowing);
        EXPECT_FALSE(Player::mInfoLevel);
        Settle();
        EXPECT_EQ(Reach(8).size(), full) << "the next run lists again";
        panel->HideSilent();
    }
    Player::mLevel = 8;
    panel->Show();
    // One frame puts the second Show in the middle of the running listing. Starting over without
    // clearing would give more rows than the full run, and stopping would give fewer.
    Frame();
    panel->Show();
    for (int i = 0; i < 8; ++i) Frame();
    EXPECT_EQ(Entries().size(), full);
    EXPECT_FALSE(panel->JustShowing);
}

TEST_F(LevelPopUp, TheButtonClosesItOnce) {
    Reach(8);
    // Lets the opening finish first, so the click meets a pop-up that stands open.
    Settle();
    Player::mInfoLevel = true; // a second level-up while it is open
    panel->onAccept();
    EXPECT_TRUE(panel->IsHiding());
    // The second click arrives while the pop-up is already closing and must change nothing.
    panel->onAccept();
    Settle();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(Player::mInfoLevel) << "the newer level-up still waits for its own pop-up";
}

} // namespace
