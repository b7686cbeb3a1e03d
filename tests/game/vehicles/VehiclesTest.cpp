/*
 * Checks the car catalogue: the unit tables of six models, the grammar of the row keys, the
 * lookups, the services derived from the rows, the colour palette and the saved placements of
 * parts. The catalogue tests share static tables filled once for the suite, so they must leave
 * them as they found them. Many tests compare addresses, because rows, premium links and part
 * lists point into the same vectors. Misses are checked through a log capture, which has to be
 * open before the lookup runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "game/vehicles/CarColors.h"
#include "game/vehicles/CarData.h"
#include "game/vehicles/RepairLoader.h"
#include "game/vehicles/ServiceData.h"

namespace {

// Lines of a finished capture that contain the text.
inline int Count(const std::vector<tv::LogLine>& lines, const std::string& needle) {
    // Counts lines, not occurrences: a line that holds the text twice still adds one.
    int n = 0;
    for (const auto& line : lines)
        if (line.text.find(needle) != std::string::npos) ++n;
    return n;
}

class Catalogue : public ::testing::Test {
protected:
    // Runs once for the suite. The cars come first and the services second, as the service levels
    // are drawn from the cars' rows.
    static void SetUpTestSuite() {
        tv::Log::SetEcho(false);
        CarData::Init();
        ServiceData::Init();
    }
    // Dereferences the result, so the type has to be one of the six models; None gives a null
    // pointer.
    static CarData& Car(CarState type) { return *CarData::Get(type); }
    // Finds a row by its address and returns its number counted from 1, as the tables here count
    // them. 0 means the row does not belong to this car.
    static int RowIndex(const CarData& car, const UnitData* row) {
        for (std::size_t i = 0; i < car.mUnits.size(); ++i)
            if (&car.mUnits[i] == row) return static_cast<int>(i) + 1;
        return 0;
    }
};

// ---- Model tables ----

TEST_F(Catalogue, ModelsHavePricesAndCountsOfTheirTables) {
    // The parts can be fewer than the rows because rows of one kind share an entry. C_1 has 29
    // rows but 27 parts: the rear disc and its premium variant are of the same kinds as the front
    // ones.
    struct Expect { CarState type; const char* name; int price; int rows; int parts; int bases; };
    const Expect expect[] = {
        {CarState::C_1, "C_1", 8987, 29, 27, 5},    {CarState::Car_2, "Car_2", 9086, 23, 23, 2},
        {CarState::Car_3, "Car_3", 16923, 34, 34, 5}, {CarState::Car_4, "Car_4", 13150, 25, 25, 1},
        {CarState::Car_5, "Car_5", 19569, 27, 27, 4}, {CarState::Car_6, "Car_6", 21693, 26, 26, 1},
    };
    // Has to stop the test on failure, because the loop indexes the list without a check.
    ASSERT_EQ(CarData::mList.size(), 6u);
    int total = 0;
    for (std::size_t i = 0; i < std::size(expect); ++i) {
        const auto& e = expect[i];
        SCOPED_TRACE(e.name);
        CarData& car = *CarData::mList[i];
        EXPECT_EQ(car.mType, e.type);
        EXPECT_EQ(car.mTypeName, e.name);
        EXPECT_EQ(car.mPrice, e.price);
        EXPECT_EQ(static_cast<int>(car.mUnits.size()), e.rows);
        EXPECT_EQ(static_cast<int>(car.mParts.size()), e.parts);
        total += static_cast<int>(car.mUnits.size());
        int bases = 0;
        for (auto& row : car.mUnits) {
            if (row.mPremium == PremiumState::Base) {
                ++bases;
                ASSERT_EQ(row.mPremiums.size(), 1u) << row.mName;
                // The link runs both ways and holds addresses of elements in mUnits. Rows must not
                // be moved, copied elsewhere or added once linked, or these pointers would be left
                // hanging.
                EXPECT_EQ(row.mPremiums[0]->mPremiumBase, &row);
                EXPECT_EQ(row.mPremiums[0]->mPartGroup, row.mPartGroup);
            } else {
                EXPECT_TRUE(row.mPremiums.empty()) << row.mName;
            }
            if (row.mPremium == PremiumState::Part) {
                EXPECT_NE(row.mPremiumBase, nullptr) << row.mName;
            }
        }
        EXPECT_EQ(bases, e.bases);
    }
    // The six tables add up to 29 + 23 + 34 + 25 + 27 + 26 = 164 rows, the same number as the
    // distinct codes expected further down.
    EXPECT_EQ(total, 164);
}

TEST_F(Catalogue, KindsFollowTheGroupLetterOverTheTableRanges) {
    // Per model: the last row number of each run of one kind.
    using U = UnitState;
    // Each pair is the last row of a run and its kind. For Car_3, row 1 is a window and rows 2 to
    // 13 are wheel parts. The last number of each model equals its row count, so no row is left
    // out.
    const std::map<CarState, std::vector<std::pair<int, UnitState>>> runs = {
        {CarState::C_1, {{14, U::Wheel}, {17, U::Light}, {22, U::Chassis}, {29, U::Engine}}},
        {CarState::Car_2, {{9, U::Wheel}, {13, U::Light}, {15, U::Chassis}, {23, U::Engine}}},
        {CarState::Car_3, {{1, U::Window}, {13, U::Wheel}, {17, U::Light}, {22, U::Chassis}, {34, U::Engine}}},
        {CarState::Car_4, {{7, U::Wheel}, {11, U::Light}, {15, U::Chassis}, {25, U::Engine}}},
        {CarState::Car_5, {{10, U::Wheel}, {14, U::Light}, {16, U::Chassis}, {27, U::Engine}}},
        {CarState::Car_6, {{8, U::Wheel}, {12, U::Light}, {16, U::Chassis}, {26, U::Engine}}},
    };
    // Wheel parts are missing here because their points depend on the name as well as on the kind.
    const std::map<UnitState, int> points = {{U::Engine, 6}, {U::Chassis, 4}, {U::Light, 8}, {U::Window, 8}};
    for (const auto& [type, list] : runs) {
        CarData& car = Car(type);
        // Lives outside the loop over the runs, so each run goes on at the row where the one
        // before it stopped.
        int row = 1;
        for (const auto& [last, kind] : list) {
            for (; row <= last; ++row) {
                const UnitData& u = car.mUnits[static_cast<std::size_t>(row - 1)];
                EXPECT_EQ(u.mType, kind) << u.mName;
                // Within the wheel group a name with Kolo is worth 6 points and any other part 2:
                // C1T_K2_Kolo gives 6, C1_K1_Tarcza gives 2.
                const int want = kind == U::Wheel ? (u.mName.find("Kolo") != std::string::npos ? 6 : 2) : points.at(kind);
                EXPECT_EQ(u.mPoints, want) << u.mName;
            }
        }
    }
}

TEST_F(Catalogue, RowsCarryEveryColumnOfTheirTableLine) {
    CarData& c1 = Car(CarState::C_1);
    // The key is split at its marks: '@' makes the row a base and leaves the name, and the text
    // after ':' becomes the repair group. The digit of the group drops out of the part kind, so
    // C1_K1_Tarcza is of kind C1_K_Tarcza and front and rear can share it.
    const UnitData& disc = c1.mUnits[2];  // C1_K1_Tarcza@:TP
    EXPECT_EQ(disc.mName, "C1_K1_Tarcza");
    EXPECT_EQ(disc.mGroup, "K1");
    EXPECT_EQ(disc.mPart, "C1_K_Tarcza");
    EXPECT_EQ(disc.mPartGroup, "C1_K_Tarcza");
    EXPECT_EQ(disc.mRepairGroup, "TP");
    EXPECT_EQ(disc.mPremium, PremiumState::Base);
    EXPECT_EQ(disc.mPremiumGroup, "C1_K1_Tarcza");
    // A base has no premium name of its own; only the variant carries one.
    EXPECT_FALSE(disc.mPremiumName.has_value());
    EXPECT_TRUE(disc.mNotVeryOften);
    EXPECT_EQ(disc.mDetachDir, "X");
    EXPECT_EQ(disc.mDetached, std::vector<std::string>{"C1_K1_Szczeki"});
    EXPECT_EQ(disc.mServices, "Im");
    EXPECT_EQ(disc.mLevel, 1);
    EXPECT_EQ(disc.mPrice, 200);
    EXPECT_EQ(disc.mWrench, WrenchState::None);
    EXPECT_EQ(disc.mCode, "C1K18");
    EXPECT_EQ(disc.mUnitName, TranslateState::PartK7);
    EXPECT_EQ(disc.mIcon, "C1_K_Tarcza");

    // The '+' goes but the word after it stays in the name and in the part kind. Part group and
    // premium group leave the word out, which gives the variant the same groups as its base.
    const UnitData& premium = c1.mUnits[3];  // C1_K1_Tarcza+KORVEX:TPD
    EXPECT_EQ(premium.mName, "C1_K1_TarczaKORVEX");
    EXPECT_EQ(premium.mPart, "C1_K_TarczaKORVEX");
    EXPECT_EQ(premium.mPartGroup, "C1_K_Tarcza");
    EXPECT_EQ(premium.mRepairGroup, "TPD");
    EXPECT_EQ(premium.mPremium, PremiumState::Part);
    EXPECT_EQ(premium.mPremiumName, "KORVEX");
    EXPECT_EQ(premium.mPremiumGroup, "C1_K1_Tarcza");
    EXPECT_EQ(premium.mPremiumBase, &disc);
    // The base finds its variant by the premium name and returns the row itself, not a copy.
    EXPECT_EQ(disc.GetPremiumPart("KORVEX"), &premium);
    EXPECT_EQ(premium.mIcon, "C1_K_TarczaPERMIUM");

    const UnitData& rearWheel = c1.mUnits[6];  // C1T_K2_Kolo
    EXPECT_EQ(rearWheel.mName, "C1T_K2_Kolo");
    EXPECT_EQ(rearWheel.mPart, "C1T_K_Kolo");
    // A key without ':' has no repair group at all, which is not the same as an empty one.
    EXPECT_FALSE(rearWheel.mRepairGroup.has_value());
    EXPECT_EQ(rearWheel.mPremium, PremiumState::None);
    EXPECT_EQ(rearWheel.mWrench, WrenchState::Socket_17);
    EXPECT_EQ(rearWheel.GetPremiumPart("KORVEX"), nullptr);

    // Each column holds its own number.
    const UnitData& light = c1.mUnits[14];
    // The name ends in 3 while the text and the icon belong to number 1, so neither may be worked
    // out from the name.
    EXPECT_EQ(light.mName, "C1_R_Swiatla3");
    EXPECT_EQ(light.mUnitName, TranslateState::PartR1);
    EXPECT_EQ(light.mIcon, "C1_R_Swiatla1");
    // A premium variant's wrench is its own.
    EXPECT_EQ(c1.mUnits[12].mWrench, WrenchState::Normal_6);
    EXPECT_EQ(c1.mUnits[13].mWrench, WrenchState::Normal_14);

    const UnitData& window = Car(CarState::Car_3).mUnits[0];
    EXPECT_EQ(window.mName, "C3_O_Szyba1");
    // The group O has no digit to drop, so name and part kind are the same here.
    EXPECT_EQ(window.mPart, "C3_O_Szyba1");
    EXPECT_EQ(window.mType, UnitState::Window);
    EXPECT_EQ(window.mPoints, 8);

    const UnitData& meter = Car(CarState::Car_4).mUnits[20];
    EXPECT_EQ(meter.mName, "C4_S_Przeplywomierz");
    EXPECT_EQ(meter.mServices, "EH");
    EXPECT_EQ(meter.mDetachDir, "D");
    EXPECT_EQ(meter.mLevel, 8);

    const UnitData& cheap = Car(CarState::Car_6).mUnits[25];
    EXPECT_EQ(cheap.mName, "C6_S_PompaPaliwaKORVEX");
    EXPECT_EQ(cheap.mPrice, 1);
    // A direction may carry a sign, which has to be kept along with the letter.
    EXPECT_EQ(Car(CarState::Car_6).mUnits[19].mDetachDir, "Y+");
}

TEST_F(Catalogue, PartListTakesOneRowPerKindInLevelThenCollationOrder) {
    CarData& c1 = Car(CarState::C_1);
    // The rear base disc shares its kind with the front one.
    auto listed = [&](const std::string& name) {
        return std::any_of(c1.mParts.begin(), c1.mParts.end(), [&](const UnitData* u) { return u->mName == name; });
    };
    EXPECT_TRUE(listed("C1_K1_Tarcza"));
    // C1_K2_Tarcza reduces to the kind C1_K_Tarcza, which the front disc already holds, so the
    // rear one is left out.
    EXPECT_FALSE(listed("C1_K2_Tarcza"));
    EXPECT_FALSE(listed("C1_K2_TarczaKORVEX"));
    // The prefix C1T is part of the kind, so this rear wheel has an entry of its own.
    EXPECT_TRUE(listed("C1T_K2_Kolo"));

    // The start values are the extremes for a search of the last name with the plain prefix and
    // the first with another. The plain ones must all come first, since '_' sorts before the T of
    // C1T.
    std::size_t lastPlain = 0, firstRear = c1.mParts.size();
    for (std::size_t i = 0; i < c1.mParts.size(); ++i) {
        // The level is compared before the name, so the names start over at each level and the
        // prefix order can be checked only within one.
        if (c1.mParts[i]->mLevel != 1) continue;
        if (c1.mParts[i]->mName.rfind("C1_", 0) == 0) lastPlain = i;
        else firstRear = std::min(firstRear, i);
    }
    EXPECT_LT(lastPlain, firstRear);
    // Neighbours must be strictly ascending. An equal pair would fail as well, which also rules
    // out the same row standing twice in a row.
    for (auto& car : CarData::mList)
        for (std::size_t i = 1; i < car->mParts.size(); ++i)
            EXPECT_LT(CarData::mSort.Compare(*car->mParts[i - 1], *car->mParts[i]), 0) << car->mParts[i]->mName;
}

TEST(UnitDataSort, NamesCompareWithoutCaseAndUnderscoreBeforeDigitsAndLetters) {
    struct Case { const char* a; const char* b; int sign; };
    const Case cases[] = {
        {"C1_S_PokrywaZaworow", "C1T_K2_Kolo", -1},  // '_' before a letter
        {"a_b", "a1b", -1},                          // '_' before a digit
        {"a1", "aa", -1},                            // digits before letters
        {"Ab", "aC", -1},                            // case ignored first
        {"ab", "AB", -1},                            // then lower case first
        {"Tarcza", "TarczaKORVEX", -1},              // a prefix first
        {"C1_K_tarczaP", "C1_K_TarczaP", -1},
        {"same", "same", 0},
    };
    for (const auto& c : cases) {
        // Only the sign of the comparison counts, so any result is reduced to -1, 0 or 1: a result
        // of -5 gives 0 - 1 = -1.
        EXPECT_EQ((UnitDataSort::CompareNames(c.a, c.b) > 0) - (UnitDataSort::CompareNames(c.a, c.b) < 0), c.sign)
            << c.a << " vs " << c.b;
        // Swapping the names must flip the sign. A sort relies on this, and a comparison that
        // broke it could leave the order undefined.
        EXPECT_EQ((UnitDataSort::CompareNames(c.b, c.a) > 0) - (UnitDataSort::CompareNames(c.b, c.a) < 0), -c.sign);
    }
    // The names alone would put Zzz after Aaa, but level 1 goes before level 2, so the level
    // decides first.
    UnitData low("C9_S_Zzz", "X", "", "", 1, 0, "", TranslateState::None, "");
    UnitData high("C9_S_Aaa", "X", "", "", 2, 0, "", TranslateState::None, "");
    EXPECT_LT(UnitDataSort().Compare(low, high), 0);
}

// ---- Key grammar ----

TEST(UnitKey, ParsesRepairGroupPremiumRoleAndPrerequisites) {
    tv::Log::SetEcho(false);
    UnitData plain("C9_S_Pompa", "X", "", "", 1, 0, "", TranslateState::None, "");
    EXPECT_FALSE(plain.mRepairGroup.has_value());
    EXPECT_TRUE(plain.mDetached.empty());

    // A ':' with nothing after it gives a repair group that is present but empty. Empty pieces
    // between the bars are dropped, so "A||B|" yields just A and B.
    UnitData emptyGroup("C9_S_Pompa:", "X", "A||B|", "", 1, 0, "", TranslateState::None, "");
    ASSERT_TRUE(emptyGroup.mRepairGroup.has_value());
    EXPECT_EQ(*emptyGroup.mRepairGroup, "");
    EXPECT_EQ(emptyGroup.mDetached, (std::vector<std::string>{"A", "B"}));

    // With both marks in one key '@' wins: the row is a base, only the '@' is taken out, and "+X"
    // stays in the name without becoming a premium name.
    UnitData both("C9_K1_Tar@cza+X", "X", "", "", 1, 0, "", TranslateState::None, "");
    EXPECT_EQ(both.mPremium, PremiumState::Base);
    EXPECT_EQ(both.mName, "C9_K1_Tarcza+X");
    EXPECT_FALSE(both.mPremiumName.has_value());

    UnitData construction("C9_C_Rama", "X", "", "", 1, 0, "", TranslateState::None, "");
    // The C row was built before the capture, so the count below speaks for the Q row only. Both
    // end up without a kind and without points.
    tv::Log::BeginCapture();
    UnitData unknown("C9_Q_Rama", "X", "", "", 1, 0, "", TranslateState::None, "");
    const auto logged = tv::Log::EndCapture();
    EXPECT_EQ(construction.mType, UnitState::None);
    EXPECT_EQ(construction.mPoints, 0);
    EXPECT_EQ(unknown.mType, UnitState::None);
    EXPECT_EQ(Count(logged, "Unknown group: Rama"), 1);

    // A pad belongs to the wheel group but has no Kolo in its name, hence 2 points. It gets the
    // same not-very-often mark as the disc above.
    UnitData pad("C9_K1_KlocekA", "X", "", "", 1, 0, "", TranslateState::None, "");
    EXPECT_TRUE(pad.mNotVeryOften);
    EXPECT_EQ(pad.mPoints, 2);
}

// ---- Lookups and persistent codes ----

TEST_F(Catalogue, LookupsMatchExactlyAndLogTheirMisses) {
    tv::Log::BeginCapture();
    EXPECT_EQ(CarData::Get(CarState::None), nullptr);
    // The lookup by name minds the case: c_1 is a miss although C_1 exists.
    EXPECT_EQ(CarData::Get(std::string("c_1")), nullptr);
    EXPECT_EQ(CarData::Get(std::string("C_1")), CarData::mList[0].get());
    CarData& c1 = Car(CarState::C_1);
    EXPECT_EQ(c1.GetUnit("C1_K1_TarczaKORVEX"), &c1.mUnits[3]);
    // Rows are found under their parsed name, not under the raw key from the table with its '+'
    // and repair group.
    EXPECT_EQ(c1.GetUnit("C1_K1_Tarcza+KORVEX:TPD"), nullptr);
    EXPECT_EQ(c1.GetUnitCode("nope"), nullptr);
    const auto logged = tv::Log::EndCapture();
    // Each miss names what was asked for and is logged once, so the counts also show that no
    // lookup logs twice.
    EXPECT_EQ(Count(logged, "Can't find car definition: None"), 1);
    EXPECT_EQ(Count(logged, "Can't find car definition: c_1"), 1);
    EXPECT_EQ(Count(logged, "Can't find unit definition: C1_K1_Tarcza+KORVEX:TPD"), 1);
    EXPECT_EQ(Count(logged, "Can't find unit code definition: nope"), 1);
}

TEST_F(Catalogue, EveryRowHasACodeOfItsOwnAndOnceSharedCodesResolveToTheirFirstRow) {
    // Collects the codes of all models, while the set inside the loop covers a single one. Codes
    // must be unique within a car for GetUnitCode to work, and the total of 164 shows that they do
    // not repeat across cars either.
    std::set<std::string> all;
    for (auto& car : CarData::mList) {
        std::set<std::string> codes;
        for (auto& row : car->mUnits) {
            EXPECT_FALSE(row.mCode.empty()) << row.mName;
            EXPECT_TRUE(codes.insert(row.mCode).second) << "code shared: " << row.mCode;
            // The way back from the code must end at this very row; comparing addresses would
            // expose another row that answers to the same code.
            EXPECT_EQ(car->GetUnitCode(row.mCode), &row);
            all.insert(row.mCode);
        }
    }
    EXPECT_EQ(all.size(), 164u);

    // Codes that several rows shared in earlier files keep naming the first of them.
    struct Old { CarState car; const char* code; int row; const char* name; };
    // The row numbers count from 1, as RowIndex does. C1K18 is row 3, which is mUnits[2] in the
    // column test above.
    const Old old[] = {
        {CarState::C_1, "C1S3", 23, "C1_S_PompaPaliwa"},      {CarState::C_1, "C1K18", 3, "C1_K1_Tarcza"},
        {CarState::C_1, "C1K30", 11, "C1_K2_Tarcza"},         {CarState::Car_3, "C3K23", 6, "C3_K2_PrzeniesienieNapedu"},
        {CarState::Car_3, "C3S2", 24, "C3_S_Rozrusznik"},     {CarState::Car_5, "C5S5", 20, "C5_S_LinkaWysprzeglika"},
        {CarState::Car_6, "C6K29", 7, "C6T_K2_Tarcza"},       {CarState::Car_6, "C6S1", 17, "C6_S_Akumulator"},
    };
    for (const auto& o : old) {
        CarData& car = Car(o.car);
        const UnitData* row = car.GetUnitCode(o.code);
        // The name and row checks below dereference the result, so a missing code ends the test
        // here.
        ASSERT_NE(row, nullptr) << o.code;
        EXPECT_EQ(row->mName, o.name);
        EXPECT_EQ(RowIndex(car, row), o.row);
    }
    // The later rows now have codes of their own.
    EXPECT_EQ(Car(CarState::C_1).GetUnitCode("C1K19")->mName, "C1_K1_TarczaKORVEX");
    // The codes here differ from the shared ones above: C1K18 stays with the base disc, and its
    // premium variant answers to C1K19.
    EXPECT_EQ(Car(CarState::C_1).GetUnitCode("C1S5")->mName, "C1_S_FiltrOleju");
    EXPECT_EQ(Car(CarState::Car_3).GetUnitCode("C3K26")->mName, "C3_K2_AmorL");
    EXPECT_EQ(Car(CarState::Car_6).GetUnitCode("C6S3")->mName, "C6_S_FiltrPowietrza");
}

TEST_F(Catalogue, SecondInitKeepsTheTablesAndRefillsThePalette) {
    // Emptying the palette first makes a refill visible; the tables are left alone to show that
    // they are not built again.
    CarColors::mColors.clear();
    const UnitData* first = &Car(CarState::C_1).mUnits[0];
    CarData::Init();
    ServiceData::Init();
    EXPECT_EQ(CarData::mList.size(), 6u);
    EXPECT_EQ(Car(CarState::C_1).mPrice, 8987);
    // An unchanged address shows that the rows were not rebuilt, which would invalidate every
    // pointer to them.
    EXPECT_EQ(&Car(CarState::C_1).mUnits[0], first);
    // Linking the variants a second time would show up here as 2.
    EXPECT_EQ(Car(CarState::C_1).mUnits[2].mPremiums.size(), 1u);
    EXPECT_EQ(ServiceData::mEngine.size(), 9u);
    EXPECT_EQ(CarColors::mColors.size(), 14u);
}

// ---- Services ----

TEST_F(Catalogue, ServiceLevelsFollowTheLowestRowOfEachModel) {
    // The level array has one entry for each model, in the order of the car list. Car_4's flow
    // meter has the services "EH" at level 8, so the tags E and H both show 8 in the fourth place.
    // When several rows of a car carry a tag, the lowest level counts.
    struct Row { const char* code; char tag; bool premium; std::array<int, 6> level; };
    const Row rows[] = {
        {"S1", 'A', false, {1,0,0,0,0,0}},
        {"S2", 'B', false, {0,2,0,0,0,0}},
        {"S3", 'C', false, {0,0,4,0,0,0}},
        {"S4", 'D', false, {0,0,0,6,0,0}},
        {"S5", 'E', false, {0,0,0,8,6,0}},
        {"S6", 'F', false, {0,0,0,0,0,6}},
        {"S7", 'G', false, {0,0,0,0,0,0}},
        {"S8", 'H', false, {0,0,0,8,0,0}},
        {"S9", 'n', true, {6,6,6,6,6,6}},
        {"K1", 'I', false, {1,0,0,0,0,0}},
        {"K2", 'J', false, {0,1,0,0,0,0}},
        {"K3", 'K', false, {0,0,4,0,0,0}},
        {"K4", 'L', false, {0,0,0,6,0,0}},
        {"K5", 'M', false, {0,0,0,0,8,0}},
        {"K6", 'N', false, {0,0,0,0,0,10}},
        {"K7", 'O', false, {0,0,0,0,0,0}},
        {"K8", 'P', false, {0,0,0,0,0,0}},
        {"K9", 'm', true, {1,8,6,0,10,0}},
        {"P1", 'R', false, {1,0,0,0,0,0}},
        {"P2", 'S', false, {0,2,0,0,0,0}},
        {"P3", 'T', false, {0,0,4,0,0,0}},
        {"P4", 'U', false, {0,0,0,6,0,0}},
        {"P5", 'W', false, {0,0,0,0,8,0}},
        {"P6", 'X', false, {0,0,0,0,0,10}},
        {"P7", 'Y', false, {0,0,0,0,0,0}},
        {"P8", 'Z', false, {0,0,0,0,0,0}},
        {"P9", 'o', true, {0,0,0,0,0,0}},
        {"O1", 'a', false, {0,0,4,0,0,0}},
        {"O2", 'b', false, {0,0,0,0,0,0}},
        {"O3", 'c', false, {0,0,0,0,0,0}},
        {"O4", 'd', false, {0,0,0,0,0,0}},
        {"R1", 'e', false, {1,2,4,6,8,10}},
        {"R2", 'f', false, {1,3,5,7,8,10}},
    };
    // Joins the lists in the order of the expected rows, engine first. The comparison goes by
    // position, so the lists and the rows must be kept in the same order. The pointers refer to
    // the lists' own entries, which lets Get be checked by address.
    std::vector<const ServiceData*> catalogue;
    for (auto* list : {&ServiceData::mEngine, &ServiceData::mWheel, &ServiceData::mChassis, &ServiceData::mWindow,
                       &ServiceData::mLight, &ServiceData::mDashboard})
        for (auto& s : *list) catalogue.push_back(&s);
    // The loop below indexes both sequences with one counter, so unequal lengths have to end the
    // test here.
    ASSERT_EQ(catalogue.size(), std::size(rows));
    EXPECT_TRUE(ServiceData::mDashboard.empty());
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].code);
        EXPECT_EQ(catalogue[i]->mCode, rows[i].code);
        EXPECT_EQ(catalogue[i]->mTag, rows[i].tag);
        EXPECT_EQ(catalogue[i]->mChangeToPremium, rows[i].premium);
        EXPECT_EQ(catalogue[i]->mLevel, rows[i].level);
        EXPECT_EQ(ServiceData::Get(rows[i].code), catalogue[i]);
    }
    // Index 8 is the ninth entry, K9, one of those that change a part to premium.
    EXPECT_EQ(ServiceData::mWheel[8].mType, UnitState::Wheel);
    EXPECT_EQ(ServiceData::mWheel[8].mTranslate, TranslateState::OrderInfoPremium1);
    tv::Log::BeginCapture();
    // S10 begins with S1, so a search by prefix would wrongly find that service. Unlike the car
    // lookups, a miss here logs nothing.
    EXPECT_EQ(ServiceData::Get("S10"), nullptr);
    EXPECT_TRUE(tv::Log::EndCapture().empty());
}

// ---- Palette ----

TEST(CarColors, DrawsWithoutPuttingBackAndRefillsWhenLow) {
    // A fixed seed makes the draws the same in every run.
    tv::Random::Seed(7);
    CarColors::mColors.clear();
    CarColors::Set();
    std::vector<tv::Color> drawn;
    // Set fills the empty palette with 14 colours, so 13 draws leave exactly one and stop just
    // short of the refill.
    for (int i = 0; i < 13; ++i) {
        const tv::Color c = CarColors::Get();
        // Checked before the colour is added to the list, so that it cannot match itself.
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), c), 0);
        EXPECT_NE(std::find(CarColors::kPalette.begin(), CarColors::kPalette.end(), c), CarColors::kPalette.end());
        drawn.push_back(c);
    }
    ASSERT_EQ(CarColors::mColors.size(), 1u);
    const tv::Color leftover = CarColors::mColors[0];
    CarColors::Get();  // refills to 15 first, then takes one
    EXPECT_EQ(CarColors::mColors.size(), 14u);
    // After the refill the leftover colour stands in the list twice. The draw may have taken one
    // of the two, so one is the least that can remain.
    const long twice = std::count(CarColors::mColors.begin(), CarColors::mColors.end(), leftover);
    EXPECT_GE(twice, 1);

    // Of two equal entries the earlier goes.
    CarColors::mColors = {CarColors::kPalette[0], CarColors::kPalette[1], CarColors::kPalette[0]};
    EXPECT_TRUE(CarColors::Remove(CarColors::kPalette[0]));
    EXPECT_EQ(CarColors::mColors, (std::vector<tv::Color>{CarColors::kPalette[1], CarColors::kPalette[0]}));

    CarColors::mColors.clear();
    // A draw from an empty palette fills it first: 14 colours less the one taken leave 13.
    CarColors::Get();
    EXPECT_EQ(CarColors::mColors.size(), 13u);
    EXPECT_EQ(CarColors::kTutorialColor, tv::Color(140 / 255.0f, 100 / 255.0f, 10 / 255.0f, 1.0f));
}

// ---- Repair-stand placements ----

TEST(RepairLoader, FindsARecordByItsExactPartName) {
    tv::Log::SetEcho(false);
    std::string text;
    // The longer name is saved first on purpose for the lookups: a search by prefix or containment
    // for C1_K_Tarcza would stop at this record and return the wrong numbers.
    RepairSaver::Save(text, "C1_K_TarczaKORVEX", {1, 2, 3}, {0, 90, 0}, {2, 2, 2});
    RepairSaver::Save(text, "C1_K_Tarcza", {-0.5f, 0.25f, 1e-05f}, {359.5f, 0, 12.125f}, {0.75f, 0.75f, 0.75f});
    RepairSaver::Save(text, "C1_S_Bad", {1, 2, 3}, {0, 0, 0}, {1, 1, 1});
    // This record has only two numbers and no rotation or scale, so it must count as not found.
    text += "C1_S_Short:1,2|\n";
    // Text such as nan and inf can be read as a float, so a check of the form alone would let it
    // through. Each of the three parts holds one such number.
    text += "C1_S_Inf:nan,1,2:inf,0,0:1,-inf,1|\n";
    RepairLoader::LoadText(text);

    EXPECT_EQ(RepairLoader::GetPosition("C1_K_TarczaKORVEX"), tv::Vec3(1, 2, 3));
    EXPECT_EQ(RepairLoader::GetPosition("C1_K_Tarcza"), tv::Vec3(-0.5f, 0.25f, 1e-05f));
    EXPECT_EQ(RepairLoader::GetRotationEuler("C1_K_Tarcza"), tv::Vec3(359.5f, 0, 12.125f));
    EXPECT_EQ(RepairLoader::GetScale("C1_K_Tarcza"), tv::Vec3(0.75f));
    // Numbers that are no finite number place the part as if it had no record.
    EXPECT_EQ(RepairLoader::GetPosition("C1_S_Inf"), tv::Vec3(0));
    EXPECT_EQ(RepairLoader::GetRotationEuler("C1_S_Inf"), tv::Vec3(0));
    // The fallback for the scale is 1, not 0, so a part without a usable record keeps its size
    // instead of vanishing.
    EXPECT_EQ(RepairLoader::GetScale("C1_S_Inf"), tv::Vec3(1));

    tv::Log::BeginCapture();
    EXPECT_EQ(RepairLoader::GetPosition("C1_K_Kolo"), tv::Vec3(0));
    EXPECT_EQ(RepairLoader::GetRotationEuler("C1_K_Kolo"), tv::Vec3(0));
    EXPECT_EQ(RepairLoader::GetScale("C1_K_Kolo"), tv::Vec3(1));
    EXPECT_EQ(RepairLoader::GetScale("C1_S_Short"), tv::Vec3(1));
    EXPECT_EQ(RepairLoader::GetPosition("C1_K"), tv::Vec3(0));  // no containment match
    const auto logged = tv::Log::EndCapture();
    // Position, rotation and scale are asked for one by one, and each miss logs a line of its own.
    // The wording differs, so the full position message appears once.
    EXPECT_EQ(Count(logged, "C1_K_Kolo"), 3);
    EXPECT_EQ(Count(logged, "Not founded saved position from text file: C1_K_Kolo"), 1);
    EXPECT_EQ(Count(logged, "C1_S_Short"), 1);
    // The text C1_K is also contained in the three lines about C1_K_Kolo, so those and its own
    // miss add up to 3 + 1 = 4.
    EXPECT_EQ(Count(logged, "C1_K"), 4);
}

TEST(RepairLoader, NumbersUseAPointAndTheGeneralForm) {
    struct Case { float value; const char* text; };
    // Numbers keep at most seven significant digits. 1234567 still fits and is written out in
    // full, while 12345678 is rounded to 1.234568E+07; very small values take the exponent form
    // too, with a capital E and two digits.
    const Case cases[] = {{0, "0"}, {-3.5f, "-3.5"}, {0.1f, "0.1"}, {1e-05f, "1E-05"}, {359.999f, "359.999"},
                          {1234567.0f, "1234567"}, {12345678.0f, "1.234568E+07"}};
    for (const auto& c : cases) EXPECT_EQ(RepairSaver::FormatNumber(c.value), c.text);
    std::string text;
    // A record is the name, the position, the rotation and the scale separated by colons, with a
    // bar and a line break at the end.
    RepairSaver::Save(text, "P", {0.1f, -2, 3}, {4, 5, 6}, {7, 8, 9});
    EXPECT_EQ(text, "P:0.1,-2,3:4,5,6:7,8,9|\n");
}

TEST_F(Catalogue, ShippedPlacementsHoldOneRecordPerPartKind) {
    // The path has to be set before Load, which reads the file below the assets folder.
    tv::Application::assetsPath = std::string(TORVANE_SOURCE_DIR) + "/assets/";
    ASSERT_TRUE(RepairLoader::Load());
    std::map<std::string, int> records;
    for (const auto& piece : RepairLoader::mUnits) {
        const auto name = piece.substr(0, piece.find(':'));
        // Records end with a bar and a line break, so after the split at the bars a name can begin
        // with the break of the record before it. The piece behind the last bar may hold nothing
        // else; it has no name and is passed over.
        const auto first = name.find_first_not_of("\r\n");
        if (first != std::string::npos) ++records[name.substr(first)];
    }
    // Many rows share one part kind, and a set keeps each kind once.
    std::set<std::string> kinds;
    for (auto& car : CarData::mList)
        for (auto& row : car->mUnits) kinds.insert(row.mPart);
    // Fails for a kind with no record, which reads as 0, and for one saved twice.
    for (const auto& kind : kinds) EXPECT_EQ(records[kind], 1) << kind;
    // The loop above looks only for kinds in use; equal sizes also rule out records for parts that
    // no car has.
    EXPECT_EQ(records.size(), kinds.size());
    tv::Log::BeginCapture();
    // A missing record would still pass here with the fallback scale of 1. The empty log
    // afterwards is what shows that every kind was really found.
    for (const auto& kind : kinds) EXPECT_GT(RepairLoader::GetScale(kind).x, 0.0f);
    EXPECT_TRUE(tv::Log::EndCapture().empty());
}

} // namespace
