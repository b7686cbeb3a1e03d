/*
 * Checks the helpers that turn times, money and shares into display text or rounded numbers,
 * average object positions, seed the random generator and report the platform. Most tests are
 * tables of input and expected result, weighted towards zero, negative and extreme values. The
 * seed and platform tests change static state that the helpers read, so they put it back or clear
 * it before they end.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "game/core/Helper.h"

namespace {

TEST(Helper, Times) {
    struct Case {
        std::string got, want;
    };
    // ToTime drops the fraction and lets minutes run past 59. A huge value stops at the largest
    // int: 35791394 * 60 + 7 = 2147483647 seconds. ToHoursTime shows hours only from 3600 up and
    // then pads the minutes, so 3725 gives 1:02:05.
    const Case cases[] = {
        {Helper::ToTime(75.9f), "1:15"},        {Helper::ToTime(5.0f), "0:05"},
        {Helper::ToTime(3600.0f), "60:00"},     {Helper::ToTime(0.0f), "0:00"},
        {Helper::ToTime(1e30f), "35791394:07"}, {Helper::ToMinutesTime(59), "0:59"},
        {Helper::ToMinutesTime(125), "2:05"},   {Helper::ToMinutesTime(600), "10:00"},
        {Helper::ToMinutesTime(60), "1:00"},    {Helper::ToHoursTime(3600), "1:00:00"},
        {Helper::ToHoursTime(3725), "1:02:05"}, {Helper::ToHoursTime(3599), "59:59"},
        {Helper::ToHoursTime(36000), "10:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Helper, NumbersAndMoney) {
    struct Case {
        std::string got, want;
    };
    // The lowest values matter because their positive counterpart does not fit the same type, so
    // plain negation would overflow. In cash the minus stands before the dollar sign. Coins are
    // hundredths of the amount, cut and then grouped: 250000 gives 2500, shown as "2.500".
    const Case cases[] = {
        {Helper::ToNumber(1234567), "1.234.567"}, {Helper::ToNumber(1000), "1.000"},
        {Helper::ToNumber(100), "100"},           {Helper::ToNumber(-25000), "-25.000"},
        {Helper::ToNumber(0), "0"},               {Helper::ToNumber(-999), "-999"},
        {Helper::ToNumber(INT_MIN), "-2.147.483.648"},
        {Helper::ToNumber(3000000000), "3.000.000.000"},
        {Helper::ToNumber(INT64_MAX), "9.223.372.036.854.775.807"},
        {Helper::ToNumber(INT64_MIN), "-9.223.372.036.854.775.808"},
        {Helper::ToCash(5000000000), "$5.000.000.000"},
        {Helper::ToCash(INT64_MIN), "-$9.223.372.036.854.775.808"},
        {Helper::ToCash(20000), "$20.000"},       {Helper::ToCash(-750), "-$750"},
        {Helper::ToCash(0), "$0"},                {Helper::ToCash(INT_MIN), "-$2.147.483.648"},
        {Helper::ToCoins(1999), "19"},            {Helper::ToCoins(250000), "2.500"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);

    EXPECT_EQ(Helper::ToCoinsVal(1999), 19);
    EXPECT_EQ(Helper::ToCoinsValCeil(1901), 20);
    EXPECT_EQ(Helper::ToCoinsValCeil(1900), 19);
    // Rounding up means towards larger numbers, so -1.5 becomes -1 and not -2.
    EXPECT_EQ(Helper::ToCoinsValCeil(-150), -1);
    // Adding 99 before dividing would overflow an int here; the result must be 21474837.
    EXPECT_EQ(Helper::ToCoinsValCeil(INT_MAX), INT_MAX / 100 + 1);
    EXPECT_EQ(Helper::GetReplaceCash(1000), 100);
    EXPECT_EQ(Helper::GetRepairCash(1000), 200);
}

TEST(Helper, Percentages) {
    struct IntCase {
        int count, max, want;
    };
    // Whole numbers are cut, so 1 of 3 gives 33, and results above 100 are capped. A zero maximum
    // gives 0 instead of dividing. 30000000 * 100 is beyond int, so the product needs a wider
    // type. There is no lower cap, as -100 shows.
    const IntCase ints[] = {
        {3, 4, 75}, {5, 4, 100}, {1, 3, 33}, {0, 0, 0}, {7, 0, 0}, {0, 5, 0},
        {30000000, 60000000, 50}, {INT_MAX, INT_MAX, 100}, {INT_MAX, 1, 100}, {1, -1, -100},
    };
    for (const auto& c : ints) EXPECT_EQ(Helper::ToPercent(c.count, c.max), c.want) << c.count << "/" << c.max;

    struct FloatCase {
        float count, max;
        int want;
    };
    // The float version rounds, and exact halves go to the even number: 2.5 gives 2 and 12.5 gives
    // 12, but 37.5 gives 38.
    const FloatCase floats[] = {
        {1, 40, 2}, {1, 8, 12}, {3, 8, 38}, {1, 2, 50}, {2, 1, 100}, {7, 0, 0}, {0, 0, 0}, {1, 3, 33},
    };
    for (const auto& c : floats) EXPECT_EQ(Helper::ToPercent(c.count, c.max), c.want) << c.count << "/" << c.max;
}

TEST(Helper, Rounding) {
    // Cuts towards zero on both sides, so -1250 becomes -1200 and not -1300.
    EXPECT_EQ(Helper::RoundMultipleInt(1250, 100), 1200);
    EXPECT_EQ(Helper::RoundMultipleInt(-1250, 100), -1200);
    // A zero step returns the value unchanged, which avoids a division by zero.
    EXPECT_EQ(Helper::RoundMultipleInt(5, 0), 5);
    // INT_MIN / -1 does not fit an int, so this pair must not reach a plain division.
    EXPECT_EQ(Helper::RoundMultipleInt(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(Helper::RoundMultipleIntNoZero(1250, 100), 1200);
    EXPECT_EQ(Helper::RoundMultipleIntNoZero(40, 100), 100);
    // When the cut gives 0 the step itself is returned, so even a small negative value comes out
    // as positive 100.
    EXPECT_EQ(Helper::RoundMultipleIntNoZero(-40, 100), 100);
}

TEST(Helper, Centres) {
    tv::SceneObject group("Group");
    group.transform().localPosition = tv::Vec3(9, 9, 9);
    // Without children both functions fall back to the object's own position.
    EXPECT_EQ(Helper::GetCenter(&group), tv::Vec3(9, 9, 9));
    EXPECT_EQ(Helper::GetGlobalCenter(&group), tv::Vec3(9, 9, 9));

    group.CreateChild("A")->transform().localPosition = tv::Vec3(2, 0, 0);
    tv::SceneObject* b = group.CreateChild("B");
    b->transform().localPosition = tv::Vec3(0, 4, 0);
    b->CreateChild("B1")->transform().localPosition = tv::Vec3(4, 0, 0);
    b->CreateChild("B2")->transform().localPosition = tv::Vec3(0, 0, 6);
    // Averages the direct children only: A (2,0,0) and B (0,4,0) give (1,2,0). The group's own 9s
    // no longer count.
    EXPECT_EQ(Helper::GetCenter(&group), tv::Vec3(1, 2, 0));
    // Local positions of the leaves are averaged without adding those of their parents: (2,0,0),
    // (4,0,0) and (0,0,6) sum to (6,0,6), divided by 3. B has children, so its 4 is left out.
    EXPECT_EQ(Helper::GetGlobalCenter(&group), tv::Vec3(2, 0, 2)) << "the leaves A, B1 and B2";
}

TEST(Helper, RandomSeedHonoursTheFixedSeed) {
    Helper::mFixedSeed = 4242;
    Helper::SetRandomSeed();
    EXPECT_EQ(tv::Random::GetSeed(), 4242u);
    // Seeding by hand must then give the same first number, which shows that SetRandomSeed starts
    // the sequence at its beginning.
    const uint64_t a = tv::Random::Next();
    tv::Random::Seed(4242);
    EXPECT_EQ(tv::Random::Next(), a);

    // Clearing the fixed seed brings back seeding from the clock, here and for whatever runs
    // later.
    Helper::mFixedSeed.reset();
    Helper::SetRandomSeed();
    EXPECT_LE(tv::Random::GetSeed(), 0xFFFFFFFFull) << "low 32 bits of the clock";
}

TEST(Helper, PlatformTests) {
    struct Case {
        tv::PlatformKind platform;
        bool editor, desktop, isEditor, android, iphone;
    };
    // The editor flag wins over the platform: Desktop with the flag set counts as editor and no
    // longer as desktop.
    const Case cases[] = {
        {tv::PlatformKind::Desktop, false, true, false, false, false},
        {tv::PlatformKind::Desktop, true, false, true, false, false},
        {tv::PlatformKind::Android, false, false, false, true, false},
        {tv::PlatformKind::IPhone, false, false, false, false, true},
    };
    // Saved because both are static and read by other code in the same process.
    const auto oldPlatform = tv::Application::platform;
    const bool oldEditor = tv::Application::isEditor;
    for (const auto& c : cases) {
        tv::Application::platform = c.platform;
        tv::Application::isEditor = c.editor;
        EXPECT_EQ(Helper::IsDesktop(), c.desktop);
        EXPECT_EQ(Helper::IsEditor(), c.isEditor);
        EXPECT_EQ(Helper::IsAndroid(), c.android);
        EXPECT_EQ(Helper::IsIphone(), c.iphone);
        EXPECT_FALSE(Helper::IsWindowsPhone());
    }
    tv::Application::platform = oldPlatform;
    tv::Application::isEditor = oldEditor;
}

} // namespace
