/*
 * Checks how the private garage reads its capacity, adds bikes, copes with bad stored entries and
 * parses colours. The tests put raw values into a temporary preferences file, call Init for the
 * capacity or UpdateData for the bikes, and then look at the static lists and at the stored texts.
 * Cars, CarColor and Values belong together by index, so a bike's data is found at the same
 * position in all three. Bad input is expected to be logged and replaced, not to stop the load.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "game/jobs/PrivateGarageData.h"
#include "game/vehicles/CarColors.h"
#include "support/TempDir.h"

namespace {

// Lines of a finished capture that contain the text.
inline int Count(const std::vector<tv::LogLine>& lines, const std::string& needle) {
    int n = 0;
    for (const auto& line : lines)
        if (line.text.find(needle) != std::string::npos) ++n;
    return n;
}

class PrivateGarage : public ::testing::Test {
protected:
    // Init is left to the tests, because some of them must store a capacity first and one needs it
    // to be absent.
    void SetUp() override {
        tv::Log::SetEcho(false);
        tv::Prefs::Open(mDir / "prefs.json");
        PrivateGarageData::CarsInGarage.clear();
        PrivateGarageData::CarsColor.clear();
        PrivateGarageData::values.clear();
        PrivateGarageData::Cars.clear();
        PrivateGarageData::CarColor.clear();
        PrivateGarageData::Values.clear();
        // Filling the garage turns this static flag off, so it is set back for the next test.
        PrivateGarageData::canAdd = true;
    }
    void TearDown() override { tv::Prefs::Close(); }
    // Compares lengths only; the tests check separately that the right colour and value stand at
    // each index.
    static void ExpectParallel() {
        EXPECT_EQ(PrivateGarageData::Cars.size(), PrivateGarageData::CarColor.size());
        EXPECT_EQ(PrivateGarageData::Cars.size(), PrivateGarageData::Values.size());
    }
    tvtest::TempDir mDir{"garage"};
};

TEST_F(PrivateGarage, FirstStartRepairsTheCapacityAndFindsNoBikes) {
    // No capacity is stored yet. Init must settle on 1 and also write it back, as the stored value
    // is checked too.
    PrivateGarageData::Init();
    EXPECT_EQ(PrivateGarageData::MaxCarsIn, 1);
    EXPECT_EQ(tv::Prefs::GetInt("maxCarsIn"), 1);
    PrivateGarageData::UpdateData();
    EXPECT_TRUE(PrivateGarageData::Cars.empty());

    // A negative capacity is treated like a missing one and gives 1, while a usable 3 is kept as
    // it is.
    tv::Prefs::SetInt("maxCarsIn", -4);
    PrivateGarageData::Init();
    EXPECT_EQ(PrivateGarageData::MaxCarsIn, 1);
    tv::Prefs::SetInt("maxCarsIn", 3);
    PrivateGarageData::Init();
    EXPECT_EQ(PrivateGarageData::MaxCarsIn, 3);
}

TEST_F(PrivateGarage, AddedBikesAreJoinedWithSeparatorsBetweenEntries) {
    // Three places: the first two additions leave room and the third fills the garage.
    tv::Prefs::SetInt("maxCarsIn", 3);
    PrivateGarageData::Init();
    const tv::Color blue = CarColors::kPalette[3];
    PrivateGarageData::ADDToGarage(CarState::Car_3, blue, 1250);
    EXPECT_EQ(tv::Prefs::GetString("CarsInGarage"), "Car_3");
    EXPECT_EQ(tv::Prefs::GetString("CarsColors"), "RGBA(0.286, 0.455, 0.690, 1.000)");
    // The second bike brings the first separators: ',' between models and values, ';' between
    // colours. There must be none at the start or end.
    PrivateGarageData::ADDToGarage(CarState::C_1, tv::Color(1, 0, 0, 1), -40);
    EXPECT_EQ(tv::Prefs::GetString("CarsInGarage"), "Car_3,C_1");
    EXPECT_EQ(tv::Prefs::GetString("CarsColors"), "RGBA(0.286, 0.455, 0.690, 1.000);RGBA(1.000, 0.000, 0.000, 1.000)");
    EXPECT_EQ(tv::Prefs::GetString("CarsValues"), "1250,-40");
    EXPECT_EQ(PrivateGarageData::Cars, (std::vector<CarState>{CarState::Car_3, CarState::C_1}));
    EXPECT_EQ(PrivateGarageData::Values, (std::vector<int>{1250, -40}));
    // The text keeps three decimals, so a channel read back can be off by up to 0.0005; the
    // tolerance is just above that.
    EXPECT_NEAR(PrivateGarageData::CarColor[0].g, blue.g, 0.0006f);
    EXPECT_TRUE(PrivateGarageData::canAdd);
    int fullMessages = 0;
    // The callback holds a reference to a local variable, so it is removed right after the
    // addition, before the variable goes out of scope.
    PrivateGarageData::onGarageFull = [&] { ++fullMessages; };
    PrivateGarageData::ADDToGarage(CarState::Car_6, blue, 0);
    PrivateGarageData::onGarageFull = nullptr;
    EXPECT_FALSE(PrivateGarageData::canAdd);  // the addition that fills the last place
    EXPECT_EQ(fullMessages, 1);
}

TEST_F(PrivateGarage, BadStoredEntriesAreSkippedAndTheListsStayParallel) {
    // Entries pair up by position, counting the skipped ones. Car_3 is third and gets "garbage"
    // and "x"; Car_6 is sixth, where there is neither a colour nor a value. Both end up red and
    // worth 0.
    tv::Prefs::SetString("CarsInGarage", "C_1,Car_9,Car_3,,car_4,Car_6");
    tv::Prefs::SetString("CarsColors",
                         "RGBA(0.000, 1.000, 0.000, 1.000);RGBA(0.1, 0.1, 0.1, 1);garbage;RGBA(0.5,0.5,0.5,1.0);RGBA(2, 0, 0, 1)");
    tv::Prefs::SetString("CarsValues", "5,6,x");
    tv::Log::BeginCapture();
    PrivateGarageData::UpdateData();
    const auto logged = tv::Log::EndCapture();
    // Car_3's colour and value are bad: it is kept, red and worth 0.
    EXPECT_EQ(PrivateGarageData::Cars, (std::vector<CarState>{CarState::C_1, CarState::Car_3, CarState::Car_6}));
    ExpectParallel();
    EXPECT_EQ(PrivateGarageData::CarColor[0], tv::Color(0, 1, 0, 1));
    EXPECT_EQ(PrivateGarageData::CarColor[1], tv::Color(1, 0, 0, 1));
    EXPECT_EQ(PrivateGarageData::CarColor[2], tv::Color(1, 0, 0, 1));  // no colour entry left
    EXPECT_EQ(PrivateGarageData::Values, (std::vector<int>{5, 0, 0}));
    // The three are Car_9, the empty entry between two commas, and car_4, since names must match
    // in upper and lower case.
    EXPECT_EQ(Count(logged, "Private garage: unknown bike"), 3);
    EXPECT_GE(Count(logged, "Private garage: bad"), 2);

    // A second read after the first one dropped entries must give the same bikes.
    const auto once = PrivateGarageData::Cars;
    PrivateGarageData::UpdateData();
    EXPECT_EQ(PrivateGarageData::Cars, once);
    ExpectParallel();

    // An empty model text must empty all three lists, although the colour and value texts are not
    // cleared here.
    tv::Prefs::SetString("CarsInGarage", "");
    PrivateGarageData::UpdateData();
    EXPECT_TRUE(PrivateGarageData::Cars.empty());
    ExpectParallel();
}

TEST_F(PrivateGarage, ColoursParseTheirOwnTextAndNothingElse) {
    EXPECT_EQ(PrivateGarageData::ParseColor("RGBA(1.000, 0.000, 0.000, 1.000)"), tv::Color(1, 0, 0, 1));
    // Four different channel values show that each lands in its own place, and the double space
    // shows that extra blanks are accepted.
    EXPECT_EQ(PrivateGarageData::ParseColor("RGBA(0.250,  0.500, 0.750, 0.125)"), tv::Color(0.25f, 0.5f, 0.75f, 0.125f));
    // In turn: empty, too few channels, wrong separator, a letter for a number, no closing
    // bracket, and a negative channel.
    for (const char* bad : {"", "RGBA(1,0,0)", "RGBA(1;0;0;1)", "RGBA(a, 0, 0, 1)", "RGBA(1, 0, 0, 1", "RGBA(-1, 0, 0, 1)"}) {
        tv::Log::BeginCapture();
        EXPECT_EQ(PrivateGarageData::ParseColor(bad), tv::Color(1, 0, 0, 1)) << bad;
        const auto logged = tv::Log::EndCapture();
        // The fallback is red, the same colour as the first good text above, so the single log
        // line is what tells a failed parse from a real red.
        EXPECT_EQ(Count(logged, "bad colour"), 1) << bad;
    }
}

} // namespace
