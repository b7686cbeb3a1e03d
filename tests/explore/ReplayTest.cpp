/*
 * Checks how SplitAtQuits cuts a recorded play into one script per game start. A script opens with
 * the frames that start waited, if recorded, then holds the steps' lines. It ends in quit before a
 * restart, or in two more frames at the end of the play.
 */
#include <gtest/gtest.h>

#include "Replay.h"

namespace {

explore::Step Lines(const std::string& lines, bool quits = false) {
    explore::Step s;
    s.lines = lines;
    s.quits = quits;
    return s;
}

explore::Step Restart(const std::string& language) {
    explore::Step s;
    s.restart = true;
    s.language = language;
    return s;
}

TEST(ExploreReplay, SplitsAtEachQuitAndEachPartWaitsAsItsStartDid) {
    // The play: a tap, a restart into Polish, a step in which the game's own quit control ended it,
    // one more step. Four starts were made; the first (past the tutorial) is the data folder's.
    const std::vector<explore::Step> steps = {Lines("tap-at 1 2\nframes 4"), Restart("pl"),
                                              Lines("tap-at 3 4\nframes 4", true), Lines("key escape")};
    // Skipping 1 drops the 300, which leaves 84, 90 and 95 for the three parts in turn.
    const auto parts = explore::SplitAtQuits(steps, {300, 84, 90, 95}, 1);
    ASSERT_EQ(parts.size(), 3u);
    // No restart has named a language yet, so English applies.
    EXPECT_EQ(parts[0].language, "en");
    EXPECT_EQ(parts[0].lines, "frames 84\ntap-at 1 2\nframes 4\nquit\n");
    EXPECT_EQ(parts[1].language, "pl");
    EXPECT_EQ(parts[1].lines, "frames 90\ntap-at 3 4\nframes 4\n") << "the game quit by itself: no quit line";
    EXPECT_EQ(parts[2].language, "pl") << "a start after the game's own quit keeps the language";
    EXPECT_EQ(parts[2].lines, "frames 95\nkey escape\nframes 2\n");
}

TEST(ExploreReplay, AStartWithoutARecordedWaitAndAPlayWithoutQuits) {
    // Without steps there is still one part. In the last case two starts have only one recorded
    // wait between them, so the second script has no opening frames line.
    const struct {
        std::vector<explore::Step> steps;
        std::vector<long> frames;
        size_t skip;
        std::vector<std::string> want;
    } cases[] = {
        {{Lines("seconds 3")}, {120}, 0, {"frames 120\nseconds 3\nframes 2\n"}},
        {{}, {}, 0, {"frames 2\n"}},
        {{Lines("a"), Restart("en"), Lines("b")}, {70}, 0, {"frames 70\na\nquit\n", "b\nframes 2\n"}},
    };
    for (const auto& c : cases) {
        const auto parts = explore::SplitAtQuits(c.steps, c.frames, c.skip);
        ASSERT_EQ(parts.size(), c.want.size());
        for (size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(parts[i].lines, c.want[i]) << "part " << i;
    }
}

} // namespace
