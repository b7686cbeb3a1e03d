/*
 * Checks that command line arguments are either turned whole into options or refused with an error
 * text. One test runs a table of bad argument lists and expects a message for each; the other
 * reads back the values of good ones. ParseCommandLine reports faults through the error field of
 * its result, so a caller must look at that before using the options.
 */
#include "engine/runner/CommandLine.h"

#include <gtest/gtest.h>

using namespace tv;

namespace {

// Takes the list by value, so the tests can write the arguments in braces.
CommandLine Parse(std::vector<std::string> args) { return ParseCommandLine(args); }

TEST(CommandLine, EveryValueIsCheckedWhole) {
    // Several entries sit just outside a limit: a width of 63, a height of 8193, 1000000001
    // frames, a dt of 0.0009 where 0.001 is accepted below. Others begin with a valid number and
    // go on with junk, which a parser that stops at the first bad character would let through. The
    // --help and --dump-texts entries show that these options do not excuse a fault later in the
    // list.
    const std::vector<std::vector<std::string>> bad = {
        {"--seed", "-5"},
        {"--seed", "18446744073709551616"}, // one above the largest
        {"--seed", "99999999999999999999999"},
        {"--seed", "12abc"},
        {"--seed", " 7"},
        {"--seed", "+7"},
        {"--size", "800x600junk"},
        {"--size", "800x"},
        {"--size", "x600"},
        {"--size", "800*600"},
        {"--size", "63x600"},
        {"--size", "800x8193"},
        {"--size", "800x600x2"},
        {"--frames", "10frames"},
        {"--frames", "-1"},
        {"--frames", "1000000001"},
        {"--dt", "0"},
        {"--dt", "0.02s"},
        {"--dt", "nan"},
        {"--dt", "inf"},
        {"--dt", "0x1p-4"},
        {"--dt", "11"},
        {"--platform", "windows"},
        {"--data-dir", ""},
        {"--log", ""},
        {"--script", ""},
        {"--screenshot", ""},
        {"--language", ""},
        {"--seed"},
        {"--nonsense"},
        {"--headless", "--screenshot", "x.png"},
        {"--dt", "1e-40"},
        {"--dt", "1e-7"},
        {"--dt", "0.0009"},
        {"--dump-texts", "en", "--bogus"},
        {"--dump-texts", "en", "--seed", "abc"},
        {"--help", "--frames", "many"},
        {"--offscreen", "--screenshot", "x.jpg"},
        {"--offscreen", "--screenshot", "x"},
        {"--offscreen", "--screenshot", "missing/dir/x.png"},
        {"--log", "missing/dir/x.log"},
        {"--log", "/"},
    };
    for (const auto& args : bad) {
        std::string line;
        // Brackets make empty arguments and stray spaces visible in a failure message: a seed of "
        // 7" prints as [--seed][ 7].
        for (const auto& a : args) line += "[" + a + "]";
        EXPECT_FALSE(Parse(args).error.empty()) << line;
    }
}

TEST(CommandLine, GoodValuesReachTheOptions) {
    // The seed is 2^64 - 1, the largest 64-bit value and one below the refused one. A capital X
    // works in the size, and 0 frames is accepted.
    const CommandLine c = Parse({"--offscreen", "--seed", "18446744073709551615", "--size", "800X600", "--dt", "0.02",
                                 "--frames", "0", "--data-dir", "d", "--platform", "iphone", "--editor"});
    ASSERT_TRUE(c.error.empty()) << c.error;
    EXPECT_EQ(c.options.mode, RunMode::Offscreen);
    // Checked before it is read, as seed and dt are empty when not given.
    ASSERT_TRUE(c.options.seed);
    EXPECT_EQ(*c.options.seed, 18446744073709551615ull);
    EXPECT_EQ(c.options.width, 800);
    EXPECT_EQ(c.options.height, 600);
    ASSERT_TRUE(c.options.dt);
    EXPECT_FLOAT_EQ(*c.options.dt, 0.02f);
    EXPECT_EQ(c.options.frames, 0);
    EXPECT_EQ(c.options.dataDir, "d");
    EXPECT_EQ(c.options.platform, "iphone");
    EXPECT_TRUE(c.options.editor);

    // A seed of 0 is a real seed and must stay distinct from none given, which is why the field is
    // optional and 0 does not mean unset.
    EXPECT_EQ(*Parse({"--seed", "0"}).options.seed, 0u);
    EXPECT_FLOAT_EQ(*Parse({"--dt", "1e-2"}).options.dt, 0.01f);
    EXPECT_FALSE(Parse({}).options.seed) << "no --seed: the clock seeds";
    EXPECT_FLOAT_EQ(*Parse({"--dt", "0.001"}).options.dt, 0.001f);
    // The ending is matched without regard to case, while .jpg or no ending is refused in the
    // table above.
    EXPECT_TRUE(Parse({"--offscreen", "--screenshot", "X.PNG"}).error.empty());

    // Other valid options may follow the language and do not disturb it.
    const CommandLine dump = Parse({"--dump-texts", "pl", "--seed", "4"});
    EXPECT_TRUE(dump.error.empty()) << dump.error;
    EXPECT_EQ(dump.dumpTexts, "pl");
}

} // namespace
