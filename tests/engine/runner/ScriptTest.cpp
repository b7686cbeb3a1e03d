/*
 * Feeds small text scripts to Script and checks what loading accepts, what it logs on rejection
 * and which frame each command acts in. Loading judges the whole text first, and a rejected text
 * leaves nothing to run. An accepted script is then stepped by hand: BeforeFrame acts for the
 * coming frame and returns whether the script is still running, and AfterFrame closes that frame.
 * The log capture, the Application settings, Time and Input are shared state outside the Script,
 * so the tests set what they depend on before they step.
 */
#include "engine/runner/Script.h"
#include "engine/runner/SceneDump.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <stdlib.h>

using namespace tv;

namespace {

// The log is captured for the length of each test, because rejections are checked by the text and
// the number of the logged lines.
class ScriptLoad : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::BeginCapture();
    }
    void TearDown() override {
        Log::EndCapture();
        Log::SetEcho(true);
        // The flag is static and outlives the test object. Left true, it would make later scripts
        // with a screenshot line fail to load.
        Application::isHeadless = false;
    }
    tvtest::TempDir tmp{"script"};
    // Members are initialised in the order they are declared, so tmp has to stay above dir, which
    // is made from it.
    std::string dir = tmp.str();
};

TEST_F(ScriptLoad, EveryBadLineIsRejectedWithItsNumber) {
    struct Case {
        const char* line;
        const char* why;
    };
    // The second string is only a piece of the expected message. The limits are tried from just
    // outside, as 86400.5 seconds is refused here while 86400 loads in TheLongestWaitsEnd.
    const Case cases[] = {
        {"bogus 1", "unknown command"},
        {"frames", "argument"},
        {"frames 200 300", "argument"},
        {"frames -1", "count"},
        {"frames 2x", "count"},
        {"seconds -1", "seconds"},
        {"seconds soon", "seconds"},
        {"tap-at 10", "argument"},
        {"tap-at 10 y", "number"},
        {"drag 0 0 10 10 0", "frame count"},
        {"pinch 0 0 10 20", "argument"},
        {"rotate 0 0 10 nan 5", "number"},
        {"circle 0 0 10 1", "argument"},
        {"circle 0 0 10 one 5", "number"},
        {"key NoSuchKey", "unknown key"},
        {"hold NoSuchKey 1", "unknown key"},
        {"hold space -1", "seconds"},
        {"tilt left", "number"},
        {"quit now please", "argument"},
        {"pause 1", "argument"},
        {"ad maybe", "finished"},
        {"ping fast", "ms or none"},
        {"signin perhaps", "ok"},
        {"expect /Root sideways", "active"},
        {"expect-text /Root \"open", "quote"},
        {"dump missing/folder/d.json", "does not exist"},
        {"screenshot missing/folder/s.png", "does not exist"},
        {"screenshot s.jpg", "must end in .png"},
        {"screenshot s", "must end in .png"},
        {"seconds 1e30", "from 0 to 86400"},
        {"seconds 86400.5", "from 0 to 86400"},
        {"hold left 1e30", "from 0 to 86400"},
    };
    for (const Case& c : cases) {
        // Capture starts afresh for each case. Pieces such as "argument" are expected by several
        // cases, so a count of exactly one would not hold with the lines of earlier cases still
        // there.
        Log::BeginCapture();
        Script s;
        const std::string text = "# a comment\nframes 200\n\n" + std::string(c.line) + "\nframes 1\n";
        EXPECT_FALSE(s.LoadText(text, "t.txt")) << c.line;
        EXPECT_EQ(Log::CountCaptured("t.txt:4: "), 1) << c.line;
        EXPECT_EQ(Log::CountCaptured(c.why), 1) << c.line;
        EXPECT_FALSE(s.BeforeFrame()) << "a rejected script runs nothing: " << c.line;
    }
}

TEST_F(ScriptLoad, EveryBadLineIsNamedNotOnlyTheFirst) {
    Script s;
    // A valid line stands between the two bad ones, so loading has to go on past an error and keep
    // counting.
    EXPECT_FALSE(s.LoadText("bogus\nframes 1\nkey nope\n", "t.txt"));
    EXPECT_EQ(Log::CountCaptured("t.txt:1: "), 1);
    EXPECT_EQ(Log::CountCaptured("t.txt:3: "), 1);
}

TEST_F(ScriptLoad, EveryCommandInItsFormLoads) {
    const std::string text = "frames 0\nframes 3\nseconds 0.5\ntap /Canvas/Button\ntap-at 10 20.5\n"
                             "drag 0 0 100 100 10\npinch 400 300 100 200 8\nrotate 400 300 100 90 8\n"
                             "circle 400 300 100 2 60\ncircle 400 300 50 -1.5 30\n"
                             "key escape\nkey back\nhold space 0.25\ntilt -0.5\npause\nresume\n"
                             "ad finished\nad skipped\nad failed\nping 120\nping none\nsignin ok\nsignin fail\n"
                             "expect /Root active\nexpect Name/Child inactive\nexpect-text /Root/Text \"two words\"\n"
                             "expect-text /Root/Text \"\"\n"
                             "dump " + dir + "/d.json\nscreenshot " + dir + "/s.png\ndump d.json\nquit\n";
    Script s;
    EXPECT_TRUE(s.LoadText(text, "t.txt"));
    // The streamed message is evaluated only when the check fails, that is when at least one line
    // was captured, so front() is not called on an empty list.
    EXPECT_EQ(Log::Captured().size(), 0u) << Log::Captured().front().text;
}

// The longest wait ends, even counted down by the smallest frame time.
TEST_F(ScriptLoad, TheLongestWaitsEnd) {
    for (const char* line : {"seconds 86400", "hold left 86400"}) {
        SCOPED_TRACE(line);
        Script s;
        ASSERT_TRUE(s.LoadText(std::string(line) + "\n", "t.txt"));
        Time::Reset();
        // Small steps first, where a float countdown of a day stands still, then whole seconds
        // to the end: the wait must still end after a day.
        long frames = 0;
        // Summed as a double, so that the test's own clock does not lose the small steps it is
        // checking for.
        double elapsed = 0.0;
        // The frame limit turns a wait that never ends into a failed check instead of a hang. A
        // correct run needs about 286200 frames: 200000 short ones for the first 200 seconds, then
        // 86200 of one second.
        while (s.BeforeFrame() && frames < 10000000L) {
            // Near 86400 neighbouring floats are 0.0078125 apart, so taking 0.001 from such a
            // value rounds back to the same value.
            const float dt = frames < 200000 ? 0.001f : 1.0f;
            Time::Advance(dt);
            elapsed += dt;
            s.AfterFrame();
            ++frames;
        }
        EXPECT_NEAR(elapsed, 86400.0, 2.0);
    }
}

TEST_F(ScriptLoad, AScreenshotIsOfItsFrameAndWhatFollowsRunsInTheNext) {
    Application::isHeadless = false;
    Script s;
    ASSERT_TRUE(s.LoadText("screenshot " + dir + "/s.png\ndump " + dir + "/after.json\n", "t.txt"));
    // This call reaches the screenshot line and must stop there. If it also ran the dump, the file
    // would exist before the pictured frame was over.
    EXPECT_TRUE(s.BeforeFrame());
    EXPECT_FALSE(std::filesystem::exists(dir + "/after.json"));
    s.AfterFrame();
    s.BeforeFrame();
    EXPECT_TRUE(std::filesystem::exists(dir + "/after.json"));
    SceneDump::TakeScreenshotRequest();
}

TEST_F(ScriptLoad, ScreenshotsNeedPictures) {
    Application::isHeadless = true;
    Script s;
    // The line is refused while loading, not when its turn comes, so the flag has to be set before
    // LoadText.
    EXPECT_FALSE(s.LoadText("screenshot " + dir + "/s.png\n", "t.txt"));
    EXPECT_EQ(Log::CountCaptured("t.txt:1: "), 1);
}

TEST_F(ScriptLoad, AFolderOrAMissingFileIsNoScript) {
    Script s;
    EXPECT_FALSE(s.Load(dir));
    EXPECT_EQ(Log::CountCaptured("not a file"), 1);
    EXPECT_FALSE(s.Load(dir + "/none.txt"));
    EXPECT_EQ(Log::CountCaptured("not found"), 1);
    {
        // The stream is a temporary, destroyed at the end of the statement, so the text is written
        // out and the file closed before Load reads it.
        std::ofstream(dir + "/ok.txt") << "frames 1\n";
    }
    EXPECT_TRUE(s.Load(dir + "/ok.txt"));
}

// A mouse is moved to where a press starts in a frame of its own and only then pressed: a press
// that jumps there would read as a drag from wherever the pointer was. A touch starts where it lands.
TEST_F(ScriptLoad, APressMovesTheMouseThereFirstAndPressesInTheNextFrame) {
    // The frames of one gesture, from its first: 'm' moved there, 'd' pressed, 'u' released, '-' else.
    auto frames = [](Script& s) {
        std::string out;
        // Read before the first BeforeFrame, since that call may already move the mouse.
        const Vec2 before = Input::mousePosition();
        s.BeforeFrame();
        for (int frame = 0; frame < 8; ++frame) {
            const bool touch = Input::touchCount() > 0;
            // Presses and releases are looked for before movement, so a press that also jumps to
            // its point in the first frame gives 'd' and not 'm'. That is how a touch and a
            // misplaced mouse press are told from a proper move.
            if (touch ? Input::GetTouch(0).phase == TouchPhase::Began : Input::GetMouseButtonDown(0)) out += 'd';
            else if (touch ? Input::GetTouch(0).phase == TouchPhase::Ended : Input::GetMouseButtonUp(0)) out += 'u';
            else if (frame == 0 && Input::mousePosition() != before) out += 'm';
            else out += '-';
            // Input is read first, then BeginFrame starts the next input frame, and only then does
            // the script inject into it. With the last two swapped, the new press would be handled
            // as part of the old frame.
            Input::BeginFrame();
            s.BeforeFrame();
        }
        return out;
    };
    // With 4 frames of movement a touch drag reads 'd', four '-' and 'u'. The mouse gives the same
    // sequence one frame later, after its 'm'.
    const struct {
        PlatformKind platform;
        const char* command;
        const char* expected;
    } cases[] = {{PlatformKind::Android, "tap-at 100 50", "du------"},
                 {PlatformKind::Android, "drag 100 50 300 50 4", "d----u--"},
                 {PlatformKind::Desktop, "tap-at 100 50", "mdu-----"},
                 {PlatformKind::Desktop, "drag 100 50 300 50 4", "md----u-"},
                 {PlatformKind::Desktop, "circle 100 50 20 1 4", "md----u-"}};
    for (const auto& c : cases) {
        Input::Reset();
        Application::platform = c.platform;
        // Parks the mouse away from the points used below, so that the desktop cases need a move
        // first.
        Input::InjectMousePosition({500, 400});
        Script s;
        ASSERT_TRUE(s.LoadText(std::string(c.command) + "\n", "t.txt"));
        EXPECT_EQ(frames(s), c.expected) << c.command << " on platform " << static_cast<int>(c.platform);
    }
    // Input is not reset before this script, because it depends on the mouse still being at (120,
    // 50): centre x 100 plus radius 20. The platform is still Desktop from the last case.
    Script again;  // the circle ended where it started, on its right
    ASSERT_TRUE(again.LoadText("tap-at 120 50\n", "t.txt"));
    EXPECT_EQ(frames(again), "du------") << "a mouse already on the point presses at once";
    Input::Reset();
    Application::platform = PlatformKind::Desktop;
}

} // namespace
