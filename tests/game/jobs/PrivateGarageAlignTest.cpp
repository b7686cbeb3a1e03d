/*
 * Checks that the private garage's three stored texts, for models, colours and values, stay
 * matched by position even when they start out uneven or damaged. Each test writes the texts into
 * a temporary preferences file and calls UpdateData, which fills the static lists and repairs the
 * texts where needed. The table-driven test then reloads to see that the repair is stable, and
 * adds a bike to see that it gets its own colour and value. A last test makes sure texts that
 * already match are left alone.
 */
#include <gtest/gtest.h>

#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "game/core/Helper.h"
#include "game/jobs/PrivateGarageData.h"

namespace {

// The form in which the garage stores a colour, with three decimals. Colours contain commas, so
// their list is joined with ';' while models and values use ','.
const std::string kGreen = "RGBA(0.000, 1.000, 0.000, 1.000)";
const std::string kBlue = "RGBA(0.000, 0.000, 1.000, 1.000)";
const std::string kGrey = "RGBA(0.500, 0.500, 0.500, 1.000)";

size_t Entries(const std::string& text, char separator) {
    // An empty text counts as no entries without asking Split; "1,2,3" counts as 3.
    return text.empty() ? 0 : Helper::Split(text, separator).size();
}

class PrivateGarageAlign : public ::testing::Test {
protected:
    void SetUp() override {
        tv::Log::SetEcho(false);
        tv::Prefs::Open((mDir / "prefs.json").string());
        // The capacity must be stored before Init, which reads it. Ten leaves room: the largest
        // case keeps three bikes and adds a fourth.
        tv::Prefs::SetInt("maxCarsIn", 10);
        PrivateGarageData::Init();
        // These lists are static and would otherwise carry bikes over from an earlier test.
        PrivateGarageData::CarsInGarage.clear();
        PrivateGarageData::CarsColor.clear();
        PrivateGarageData::values.clear();
        PrivateGarageData::Cars.clear();
        PrivateGarageData::CarColor.clear();
        PrivateGarageData::Values.clear();
    }
    void TearDown() override {
        // Runs before the fixture's members are destroyed, so the preferences are closed before
        // their folder goes.
        tv::Prefs::Close();
    }
    // Must stay declared before mDir, whose initializer calls path() on it.
    tvtest::TempDir mDirHolder{"garage-align"};
    std::filesystem::path mDir = mDirHolder.path();
};

// Stored texts the game's own writer never produces; whatever was stored, a bike added afterwards
// keeps its own colour and value, and the stored texts come back with one entry per bike.
TEST_F(PrivateGarageAlign, ABikeAddedAfterUnevenOrBadEntriesKeepsItsOwnColourAndValue) {
    struct Case {
        const char* what;
        std::string models, colours, amounts;
        std::vector<CarState> kept;
    };
    // The model list decides how many bikes there are. An unknown model is dropped, surplus
    // colours and values are cut, and missing or bad ones are filled in, so a known model is never
    // lost for them.
    const std::vector<Case> cases = {
        {"unknown model", "C_1,Car_9,Car_3", kGreen + ";" + kGrey + ";" + kGreen, "1,2,3", {CarState::C_1, CarState::Car_3}},
        {"more colours and values", "C_1", kGreen + ";" + kGrey + ";" + kGrey, "1,9,9", {CarState::C_1}},
        {"fewer colours and values", "C_1,Car_3,Car_4", kGreen, "1", {CarState::C_1, CarState::Car_3, CarState::Car_4}},
        {"bad colour", "C_1,Car_3", "RGBA(x);" + kGreen, "1,2", {CarState::C_1, CarState::Car_3}},
        {"bad value", "C_1,Car_3", kGreen + ";" + kGreen, "1,lots", {CarState::C_1, CarState::Car_3}},
        {"no models", "", kGreen + ";" + kGrey, "1,2", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tv::Prefs::SetString("CarsInGarage", c.models);
        tv::Prefs::SetString("CarsColors", c.colours);
        tv::Prefs::SetString("CarsValues", c.amounts);
        // The lists still hold the bikes of the case before, including the added Car_5. UpdateData
        // must rebuild them from the texts; "no models" has to end with none.
        PrivateGarageData::UpdateData();
        EXPECT_EQ(PrivateGarageData::Cars, c.kept);
        const size_t n = c.kept.size();
        EXPECT_EQ(Entries(tv::Prefs::GetString("CarsInGarage"), ','), n);
        EXPECT_EQ(Entries(tv::Prefs::GetString("CarsColors"), ';'), n);
        EXPECT_EQ(Entries(tv::Prefs::GetString("CarsValues"), ','), n);

        // Copies, so the second UpdateData can be compared with the first. Reading the repaired
        // texts again must change nothing.
        const auto cars = PrivateGarageData::Cars;
        const auto colours = PrivateGarageData::CarColor;
        const auto amounts = PrivateGarageData::Values;
        PrivateGarageData::UpdateData();
        EXPECT_EQ(PrivateGarageData::Cars, cars);
        EXPECT_EQ(PrivateGarageData::CarColor, colours);
        EXPECT_EQ(PrivateGarageData::Values, amounts);

        // Blue and 777 occur in none of the cases, so a shifted entry shows up. With three models
        // but one stored colour, an unpadded text would hand the blue to the second bike instead
        // of the fourth.
        PrivateGarageData::ADDToGarage(CarState::Car_5, tv::Color(0, 0, 1, 1), 777);
        ASSERT_EQ(PrivateGarageData::Cars.size(), n + 1);
        ASSERT_EQ(PrivateGarageData::CarColor.size(), n + 1);
        ASSERT_EQ(PrivateGarageData::Values.size(), n + 1);
        EXPECT_EQ(PrivateGarageData::Cars.back(), CarState::Car_5);
        EXPECT_EQ(PrivateGarageData::CarColor.back(), tv::Color(0, 0, 1, 1));
        EXPECT_EQ(PrivateGarageData::Values.back(), 777);
        EXPECT_EQ(Helper::Split(tv::Prefs::GetString("CarsColors"), ';').back(), kBlue);
        // The bikes kept before the addition keep their own entries too.
        for (size_t i = 0; i < n; ++i) {
            EXPECT_EQ(PrivateGarageData::CarColor[i], colours[i]);
            EXPECT_EQ(PrivateGarageData::Values[i], amounts[i]);
        }
    }
}

// The colours must come back character for character and no log line may mention a repair. The
// value -40 shows that a negative amount counts as valid.
TEST_F(PrivateGarageAlign, AlignedStoredTextsAreNotRewritten) {
    const std::string colours = kGreen + ";" + kGrey;
    tv::Prefs::SetString("CarsInGarage", "Car_3,C_1");
    tv::Prefs::SetString("CarsColors", colours);
    tv::Prefs::SetString("CarsValues", "1250,-40");
    tv::Log::BeginCapture();
    PrivateGarageData::UpdateData();
    const auto logged = tv::Log::EndCapture();
    for (const auto& line : logged) EXPECT_EQ(line.text.find("repaired"), std::string::npos) << line.text;
    EXPECT_EQ(tv::Prefs::GetString("CarsColors"), colours);
    EXPECT_EQ(PrivateGarageData::Values, (std::vector<int>{1250, -40}));
}

} // namespace
