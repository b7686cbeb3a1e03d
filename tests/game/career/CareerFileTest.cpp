// The career registry and "Career.dat": what a file sets, how a damaged one falls back, the rank
// and the collection's capacity that follow from it.
#include "game/core/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Files.h"
#include "game/career/Achievement.h"
#include "game/career/AchievementData.h"
#include "game/career/Building.h"
#include "game/career/BuildingData.h"
#include "game/career/BuildingElementData.h"
#include "game/career/Career.h"
#include "game/career/Licence.h"
#include "game/career/LicenceData.h"
#include "game/core/Data.h"
#include "game/core/Player.h"
#include "game/jobs/PrivateGarageData.h"
#include "game/minigames/Tool.h"
#include "game/minigames/ToolData.h"

namespace {

// Each variant group holds three flags, of which the first, free one starts as owned; selections
// count from 1. The text includes the closing "|X", which Write does not expect in its input.
const char* const kFresh =
    "|Licences^L1:1|Workshop^Main:1^Toolbox:1^Vulcanization:1"
    "|W1^Bought:1^Doors:1:0:0^Floors:1:0:0^Walls:1:0:0^Ceilings:1:0:0^Cabinets:1:0:0^Ventilations:1:0:0^Set:1:1:1:1:1:1"
    "|W2^Bought:0^Doors:1:0:0^Floors:1:0:0^Walls:1:0:0^Ceilings:1:0:0^Cabinets:1:0:0^Ventilations:1:0:0^Set:1:1:1:1:1:1"
    "|Tools^T1:1^V1:1|X";

// The registry as a new process has it after the tables and Career.Init.
void NewProcess() {
    LicenceData::Init();
    ToolData::Init();
    BuildingData::Init();
    BuildingElementData::Init();
    Career::Reset();
    Player::ResetToDefaults();
    tv::Prefs::DeleteKey("maxCarsIn");
    PrivateGarageData::MaxCarsIn = 1;
}

// Buildings are numbered from 1 as in the file's "W1" and "W2", so B(1) is element 0. The number
// is not checked.
Building& B(int number) { return *Career::mBuildings[static_cast<size_t>(number - 1)]; }

// Every building, variant and tool set bought, so that any selection is of something owned.
void OwnEverything() {
    for (const auto& t : Career::mTools) t->mBought = true;
    for (const auto& b : Career::mBuildings) {
        b->mBought = true;
        for (int g = 0; g < 6; ++g)
            for (const auto& e : *b->Group(static_cast<BuildingElementType>(g))) e->mBought = true;
    }
}
// The variant counts from 0 while selections count from 1: E(1, Door, 2) is the door that a
// selection of 3 picks.
BuildingElement& E(int number, BuildingElementType group, int variant) {
    return *(*B(number).Group(group))[static_cast<size_t>(variant)];
}
// GetSets hands out pointers to the selection fields in the order of the element types, so this
// reads the live value and writing through the same pointers changes the registry.
int Set(int building, BuildingElementType group) { return *Career::GetSets(building)[static_cast<size_t>(group)]; }

// Every flag and selection of the registry, for comparing two of them.
std::vector<int> Snapshot() {
    std::vector<int> s = {Career::mWorkshopSet, Career::mToolboxSet, Career::mVulcanizationSet};
    for (const auto& l : Career::mLicences) s.push_back(l->mBought);
    for (const auto& t : Career::mTools) s.push_back(t->mBought);
    for (int b = 1; b <= 2; ++b) {
        s.push_back(B(b).mBought);
        for (int g = 0; g < 6; ++g) {
            s.push_back(Set(b, static_cast<BuildingElementType>(g)));
            for (const auto& e : *B(b).Group(static_cast<BuildingElementType>(g))) s.push_back(e->mBought);
        }
    }
    return s;
}

// The registry, the player and the preferences are static and shared by the whole test program, so
// they are reset both before and after each test.
class CareerFile : public ::testing::Test {
protected:
    void SetUp() override { NewProcess(); }
    void TearDown() override { NewProcess(); }

    // Writes a plain save text (without its closing group) as the game would.
    static void Write(const std::string& plain) {
        // Prepare comes before the text is set, and Save then adds the closing group. The ASSERT
        // leaves only this function on failure, not the calling test.
        Data::Prepare();
        Data::mData = plain;
        ASSERT_TRUE(Data::Save("Career.dat"));
    }
    static std::string Plain() {
        // Load leaves the decoded text in the shared Data::mData, so this replaces whatever was
        // there and returns a copy.
        Data::Load("Career.dat");
        return Data::mData;
    }

    TestFolder mFolder;
};

TEST_F(CareerFile, AFreshCareerIsWrittenAsTheOneLineOfTheLayout) {
    Career::Save();
    EXPECT_EQ(Plain(), kFresh);
}

TEST_F(CareerFile, EachRecordSetsItsFlagsAndSelectionsAndTheRankFollows) {
    using G = BuildingElementType;
    // Static so that the capture-free lambdas below can read it. It is filled anew on the next
    // line, after SetUp has reset the registry.
    static std::vector<int> fresh;
    fresh = Snapshot();
    struct Case {
        const char* file;  // nullptr: no file at all
        std::function<void()> check;
    };
    // A file only adds to the fresh state: "L3:1" leaves L1 owned. The Workshop group may stand
    // before the W2 group that makes its selection valid. In Set the order is doors, floors,
    // walls, ceilings, cabinets, ventilations. The second building gives 28 and each variant
    // beyond the free one gives 3: one door and two ventilations make 28 + 3 * 3 = 37, and all 24
    // such variants make 28 + 72 = 100.
    const Case cases[] = {
        {nullptr,
         [] {
             EXPECT_EQ(Snapshot(), fresh);
             EXPECT_TRUE(Career::GetLicence("L1")->mBought);
             EXPECT_TRUE(Career::GetTool("T1")->mBought && Career::GetTool("V1")->mBought);
             EXPECT_TRUE(B(1).mBought && !B(2).mBought);
             EXPECT_EQ(Player::mWorkshopBonus, 0);
         }},
        {"|Licences^L3:1",
         [] {
             for (const auto& l : Career::mLicences)
                 EXPECT_EQ(l->mBought, l->mData->mCode == "L1" || l->mData->mCode == "L3") << l->mData->mCode;
         }},
        {"|Tools^T2:1^V3:1",
         [] {
             for (const auto& t : Career::mTools)
                 EXPECT_EQ(t->mBought, t->mData->mLevel == 1 || t->mData->mCode == "T2" || t->mData->mCode == "V3")
                     << t->mData->mCode;
         }},
        {"|Workshop^Main:2|W2^Bought:1^Doors:1:1:0^Ceilings:1:0:1^Set:2:1:1:3:1:1",
         [] {
             EXPECT_EQ(Career::mWorkshopSet, 2);
             const int want[6] = {2, 1, 1, 3, 1, 1};
             for (int g = 0; g < 6; ++g) {
                 EXPECT_EQ(Set(2, static_cast<G>(g)), want[g]) << g;
                 EXPECT_EQ(Set(1, static_cast<G>(g)), 1) << g;
             }
         }},
        {"|W1^Doors:1:0:1^Ventilations:1:1:1|W2^Bought:1",
         [] {
             EXPECT_TRUE(E(1, G::Door, 2).mBought && !E(1, G::Door, 1).mBought);
             EXPECT_TRUE(E(1, G::Ventilation, 1).mBought && E(1, G::Ventilation, 2).mBought);
             EXPECT_EQ(Career::GetWorkshopBonus(), 37);
             EXPECT_EQ(Player::mWorkshopBonus, 37);
         }},
        {"|W1^Bought:1^Doors:1:1:1^Floors:1:1:1^Walls:1:1:1^Ceilings:1:1:1^Cabinets:1:1:1^Ventilations:1:1:1"
         "|W2^Bought:1^Doors:1:1:1^Floors:1:1:1^Walls:1:1:1^Ceilings:1:1:1^Cabinets:1:1:1^Ventilations:1:1:1",
         [] { EXPECT_EQ(Player::mWorkshopBonus, 100); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        NewProcess();
        // The folder lasts for the whole test, so the previous case's file has to go or the "no
        // file" case would read it.
        std::remove((mFolder.Path() + "Career.dat").c_str());
        if (c.file) Write(c.file);
        Career::Load();
        c.check();
    }
}

TEST_F(CareerFile, BadNumbersAreLoggedAndReadAsTheFirstSelection) {
    using G = BuildingElementType;
    struct Case {
        const char* file;
        int main, toolbox, vulcanization;
        int w1[6];
    };
    // Every field starts at 2, so a kept value and a fallback tell apart.
    const Case cases[] = {
        {"|Workshop^Main:3^Toolbox:0^Vulcanization:x", 1, 1, 1, {2, 2, 2, 2, 2, 2}},
        {"|Workshop^Main^Toolbox:-4:2^Vulcanization:99999999999", 1, 1, 1, {2, 2, 2, 2, 2, 2}},
        {"|W1^Set:0:4:3:-1:x", 2, 2, 2, {1, 1, 3, 1, 1, 1}},
        {"|W1^Set|Workshop^Main:2.0", 1, 2, 2, {1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        NewProcess();
        OwnEverything();
        // Set in memory before loading, so that a 1 afterwards can only come from the fallback.
        Career::mWorkshopSet = Career::mToolboxSet = Career::mVulcanizationSet = 2;
        for (int b = 1; b <= 2; ++b)
            for (int* f : Career::GetSets(b)) *f = 2;
        Write(c.file);
        tv::Log::BeginCapture();
        Career::Load();
        // Counted while the capture is still open.
        EXPECT_GT(tv::Log::CountCaptured("Career.dat"), 0);
        tv::Log::EndCapture();
        EXPECT_TRUE(Data::IsDamaged("Career.dat"));
        EXPECT_EQ(Career::mWorkshopSet, c.main);
        EXPECT_EQ(Career::mToolboxSet, c.toolbox);
        EXPECT_EQ(Career::mVulcanizationSet, c.vulcanization);
        for (int g = 0; g < 6; ++g) {
            EXPECT_EQ(Set(1, static_cast<G>(g)), c.w1[g]) << g;
            EXPECT_EQ(Set(2, static_cast<G>(g)), 2) << g;
        }
    }
}

TEST_F(CareerFile, UnknownAndBrokenRecordsAndGroupsLeaveTheRestAsItWas) {
    using G = BuildingElementType;
    // Each record is broken in its own way. Doors has two flags instead of three, Bought has none,
    // the 2 in Walls is no flag, and Odd, Spare, W3, L9 and T9 are unknown. Valid neighbours still
    // count: the third wall after the 2, and V2 after the bare T2.
    Write("|Odd^A:1|W1^Doors:1:1^Bought^Floors:0:0:0^Spare:1^Walls:1:2:1|W3^Set:3:3:3:3:3:3"
          "|Licences^L9:1^L2|Tools^T9:1^T2^V2:1");
    tv::Log::BeginCapture();
    Career::Load();
    tv::Log::EndCapture();
    EXPECT_TRUE(Data::IsDamaged("Career.dat"));
    EXPECT_TRUE(E(1, G::Door, 1).mBought);
    EXPECT_FALSE(E(1, G::Door, 2).mBought);
    EXPECT_TRUE(E(1, G::Wall, 2).mBought);
    EXPECT_FALSE(E(1, G::Wall, 1).mBought);
    // A "0" takes away no free variant, and a flagless record no building.
    for (int g = 0; g < 6; ++g) EXPECT_TRUE(E(1, static_cast<G>(g), 0).mBought) << g;
    EXPECT_TRUE(B(1).mBought);
    EXPECT_FALSE(Career::GetLicence("L2")->mBought);
    EXPECT_FALSE(Career::GetTool("T2")->mBought);
    EXPECT_TRUE(Career::GetTool("V2")->mBought);
    // The selections of 3 in the unknown W3 group must not land in the second building.
    for (int g = 0; g < 6; ++g) EXPECT_EQ(Set(2, static_cast<G>(g)), 1) << g;
    EXPECT_EQ(Career::mWorkshopSet, 1);
}

TEST_F(CareerFile, SaveThenLoadRestoresEveryFlagAndSelection) {
    using G = BuildingElementType;
    // Every selection made below is of something marked as owned here; otherwise the load would
    // replace it by 1 and the snapshots would differ. Ceiling variant 2, for example, goes with a
    // ceiling selection of 3.
    Career::GetLicence("L4")->mBought = true;
    Career::GetTool("V2")->mBought = true;
    Career::GetTool("T3")->mBought = true;
    B(2).mBought = true;
    E(1, G::Ceiling, 2).mBought = true;
    E(2, G::Floor, 1).mBought = true;
    E(2, G::Cabinets, 2).mBought = true;
    Career::mWorkshopSet = 2;
    Career::mToolboxSet = 3;
    Career::mVulcanizationSet = 2;
    Career::mCeilingSetW1 = 3;
    Career::mFloorSetW2 = 2;
    Career::mCabinetsSetW2 = 3;
    const std::vector<int> before = Snapshot();
    Career::Save();
    const std::string written = Plain();

    // Wiping the registry first means that the restored values can only have come from the file.
    NewProcess();
    Career::Load();
    EXPECT_EQ(Snapshot(), before);
    // The second building gives 28, and the ceiling, the floor and the cabinet give 3 each, so 37.
    EXPECT_EQ(Player::mWorkshopBonus, 28 + 3 * 3);
    EXPECT_FALSE(Data::IsDamaged("Career.dat"));
    // Saving again must give the same text, so a load and save without changes does not alter the
    // file.
    Career::Save();
    EXPECT_EQ(Plain(), written);
}

TEST_F(CareerFile, TheCollectionsCapacityFollowsTheCareerRead) {
    struct Case {
        int stored;         // 0: no preference
        const char* file;   // nullptr: no file
        int capacity;
    };
    // The expected figures equal one place per owned building plus one per owned variant beyond
    // the free one. The third case has two buildings, two doors and one floor: 2 + 3 = 5. Licences
    // add nothing, and the stored preference never wins, whether it is too high (9 becomes 1) or
    // too low (1 becomes 2).
    const Case cases[] = {
        {1, "|W2^Bought:1", 2},
        {9, kFresh, 1},
        {0, "|W1^Doors:1:1:1|W2^Bought:1^Floors:1:1:0", 5},
        {3, "|Licences^L2:1", 1},
        // No career file, or one that cannot be read: the career in memory decides all the same.
        {7, nullptr, 1},
        {6, "\x01garbage", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        NewProcess();
        std::remove((mFolder.Path() + "Career.dat").c_str());
        if (c.stored) tv::Prefs::SetInt("maxCarsIn", c.stored);
        // Init runs with the outdated preference in place, so the later Career::Load has to
        // correct both the stored value and MaxCarsIn.
        PrivateGarageData::Init();
        if (c.file) {
            std::string text = c.file;
            // Save adds the closing group itself, so the one in kFresh is cut off to avoid having
            // it twice.
            if (text.ends_with("|X")) text.resize(text.size() - 2);
            Write(text);
        }
        Career::Load();
        EXPECT_EQ(tv::Prefs::GetInt("maxCarsIn", 0), c.capacity);
        EXPECT_EQ(PrivateGarageData::MaxCarsIn, c.capacity);
    }
}

// A selection of something the file does not own reads as the default, logged, and the file is
// kept aside as damaged at the next save.
TEST_F(CareerFile, ASelectionOfWhatIsNotOwnedReadsAsTheDefault) {
    using G = BuildingElementType;
    struct Case {
        const char* file;
        int main, toolbox, vulcanization, w1Door, w2Floor;
        bool damaged;
    };
    // Each selection is judged on its own. With doors "1:0:1" a selection of 3 stays while 2
    // becomes 1. Owning W2 keeps Main at 2 even though its floor 3 falls back. V2 keeps
    // Vulcanization at 2 although Tools comes later in the file, while toolbox 3 is refused.
    const Case cases[] = {
        {"|Workshop^Main:2", 1, 1, 1, 1, 1, true},
        {"|Workshop^Toolbox:3^Vulcanization:2|Tools^V2:1", 1, 1, 2, 1, 1, true},
        {"|W1^Doors:1:0:1^Set:3:1:1:1:1:1", 1, 1, 1, 3, 1, false},
        {"|W1^Doors:1:0:1^Set:2:1:1:1:1:1", 1, 1, 1, 1, 1, true},
        {"|W2^Bought:1^Set:1:3:1:1:1:1|Workshop^Main:2", 2, 1, 1, 1, 1, true},
        {"|W2^Bought:1^Floors:1:0:1^Set:1:3:1:1:1:1|Workshop^Main:2", 2, 1, 1, 1, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        NewProcess();
        Write(c.file);
        tv::Log::BeginCapture();
        Career::Load();
        // The log entry and the damage mark must agree: both present for a refused selection, both
        // absent when everything selected is owned.
        EXPECT_EQ(tv::Log::CountCaptured("not owned") > 0, c.damaged);
        tv::Log::EndCapture();
        EXPECT_EQ(Career::mWorkshopSet, c.main);
        EXPECT_EQ(Career::mToolboxSet, c.toolbox);
        EXPECT_EQ(Career::mVulcanizationSet, c.vulcanization);
        EXPECT_EQ(Set(1, G::Door), c.w1Door);
        EXPECT_EQ(Set(2, G::Floor), c.w2Floor);
        EXPECT_EQ(Data::IsDamaged("Career.dat"), c.damaged);
    }
    // The load has to come before the save, because it is the load that finds the damage.
    Write("|Workshop^Main:2");
    Career::Load();
    // The next save keeps the damaged file aside.
    Career::Save();
    EXPECT_TRUE(tv::Files::Exists(mFolder.Path() + "Career.dat.damaged"));
}

// The rank is the career's: a lost statistic or a career that lost a building brings the
// settlement's statistic to the page's figure.
TEST_F(CareerFile, TheRankStatisticFollowsTheCareerAtLoad) {
    // The achievement table is filled before Achievement::Load, which has to provide the workshop
    // rank used below.
    AchievementData::Init();
    Achievement::mList.clear();
    Achievement::Load();
    ASSERT_TRUE(Achievement::mWorkshopRank);
    struct Case {
        int64_t statistic;
        const char* file;
        int rank;
    };
    // The statistic moves both ways: from 0 up to 28 + 3 = 31 for a building and one door, and
    // from 31 or 99 down to 0 when the career has neither. The last case already agrees at 28 + 3
    // * 3 = 37 and stays.
    const Case cases[] = {
        {0, "|W1^Doors:1:1:0|W2^Bought:1", 31},
        {31, "|W2^Bought:0", 0},
        {99, nullptr, 0},
        {37, "|W1^Doors:1:1:1^Ventilations:1:1:0|W2^Bought:1", 37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        NewProcess();
        std::remove((mFolder.Path() + "Career.dat").c_str());
        if (c.file) Write(c.file);
        // Set after the reset and before the load, so that the load meets the outdated figure.
        Achievement::mWorkshopRank->mCount = c.statistic;
        Career::Load();
        EXPECT_EQ(Player::mWorkshopBonus, c.rank);
        EXPECT_EQ(Achievement::mWorkshopRank->mCount, c.rank);
    }
    // The achievements are static and not covered by NewProcess, so they are emptied here for
    // later tests.
    Achievement::mList.clear();
    Achievement::mWorkshopRank.reset();
}

TEST(CareerTables, RowsOnceEachAndEveryBuildingListInVariantOrder) {
    // The second round shows that Init replaces the rows instead of adding them again.
    for (int i = 0; i < 2; ++i) {
        LicenceData::Init();
        BuildingData::Init();
        BuildingElementData::Init();
    }
    ASSERT_EQ(LicenceData::mList.size(), 6u);
    ASSERT_EQ(BuildingData::mList.size(), 2u);
    // Two buildings with six groups of three variants make 36 rows. The codes count from 1 within
    // each building, so index 20 is "W2E3": 20 / 18 + 1 = 2 and 20 % 18 + 1 = 3.
    ASSERT_EQ(BuildingElementData::mList.size(), 36u);
    for (size_t i = 0; i < 36; ++i)
        EXPECT_EQ(BuildingElementData::mList[i]->mCode, "W" + std::to_string(i / 18 + 1) + "E" + std::to_string(i % 18 + 1));
    EXPECT_EQ(BuildingData::mList[1]->mCash, 50000);
    EXPECT_EQ(BuildingData::mList[1]->mLevel, 9);

    NewProcess();
    ASSERT_EQ(Career::mBuildings.size(), 2u);
    for (int b = 1; b <= 2; ++b) {
        EXPECT_EQ(Career::GetBuilding(static_cast<BuildingType>(b - 1)).get(), &B(b));
        for (int g = 0; g < 6; ++g) {
            const auto& list = *B(b).Group(static_cast<BuildingElementType>(g));
            ASSERT_EQ(list.size(), 3u);
            for (int v = 0; v < 3; ++v) {
                // The row's id equals its place in the group, which is what lets a selection serve
                // as an index after subtracting 1.
                EXPECT_EQ(list[static_cast<size_t>(v)]->mData->mID, v);
                EXPECT_EQ(list[static_cast<size_t>(v)]->mBought, v == 0);
            }
        }
    }
    // Values outside the real buildings and the six groups give null, so callers have to check
    // before dereferencing.
    EXPECT_EQ(Career::GetBuilding(BuildingType::None), nullptr);
    EXPECT_EQ(B(1).Group(BuildingElementType::Details), nullptr);
}

TEST(CareerTables, VariantsUnlockedAtTheLevelComeInOneSharedList) {
    NewProcess();
    struct Case {
        int level, building;
        std::vector<std::string> codes;
    };
    // Only variants whose level is exactly the player's are listed, not those unlocked earlier:
    // level 3 gives two for the first building and leaves out its level 1 ones. The order is that
    // of the groups, then of the variants.
    const Case cases[] = {
        {3, 1, {"W1E2", "W1E5"}},
        {3, 2, {}},
        {1, 1, {"W1E1", "W1E4", "W1E7", "W1E10", "W1E13", "W1E16"}},
        {15, 2, {"W2E9", "W2E18"}},
    };
    for (const Case& c : cases) {
        Player::mLevel = c.level;
        std::vector<std::string> codes;
        for (const auto& e : B(c.building).GetElementsAvailable()) codes.push_back(e->mData->mCode);
        EXPECT_EQ(codes, c.codes) << "building " << c.building << " at level " << c.level;
    }
    Player::mLevel = 3;
    // Both calls return the same list and the second refills it, so the first result is gone by
    // then. A caller that needs it longer has to copy it, as the loop above does with the codes.
    auto& first = B(1).GetElementsAvailable();
    auto& second = B(2).GetElementsAvailable();
    EXPECT_EQ(&first, &second);
    EXPECT_TRUE(second.empty());
    // This test has no fixture to clean up after it, so the changed player level is reset by hand.
    NewProcess();
}

} // namespace
