/*
 * Feeds touches, keys, mouse buttons and SDL events into the static Input class and checks what
 * its queries answer in the same frame and in later ones. Input and Time keep global state, so the
 * fixture resets both before a test and fixes the screen at 800 by 600. A test opens a frame with
 * NextFrame, injects events, then reads the result. The order matters, because one-frame states
 * such as Began, Ended, key down and wheel scroll are cleared or moved on when the next frame
 * begins.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace tv;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Input::Reset();
        Input::SetScreenSize(800, 600);
        Time::Reset();
    }
    // The runner's order: a new frame, then its events.
    void NextFrame(float dt = 0.1f) {
        // Time moves on before the input frame opens, so a touch injected afterwards starts its
        // clock at the new time and gains dt with each later call.
        Time::Advance(dt);
        Input::BeginFrame();
    }
    const Touch* Find(int fingerId) {
        // The result points at one static copy that the next successful Find overwrites, so read
        // what you need before calling it again. An unknown id gives null, and the callers here
        // dereference without a check.
        static Touch t;
        for (int i = 0; i < Input::touchCount(); ++i)
            if (Input::GetTouch(i).fingerId == fingerId) return &(t = Input::GetTouch(i));
        return nullptr;
    }
};

TEST_F(InputTest, TouchPhasesFollowTheFrames) {
    NextFrame();
    Input::InjectTouch(7, TouchPhase::Began, {100, 100});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);

    // With no event for the finger in this frame, Began turns into Stationary by itself.
    NextFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    NextFrame(0.25f);
    Input::InjectTouch(7, TouchPhase::Moved, {110, 95});
    Input::InjectTouch(7, TouchPhase::Moved, {120, 90});
    // The clock adds the two frames opened since Began: 0.1 + 0.25 = 0.35. The position delta runs
    // from (100, 100), where the frame started, to (120, 90); the last move alone would give (10,
    // -5).
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, Vec2(120, 90));
    EXPECT_EQ(t.deltaPosition, Vec2(20, -10)); // both moves of the frame
    EXPECT_NEAR(t.deltaTime, 0.35f, 1e-4f);    // since it began, two frames back

    NextFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));
    // An ended touch stays in the list for the rest of its frame so that game code can see the
    // Ended phase. It is dropped when the next frame begins.
    Input::InjectTouch(7, TouchPhase::Ended, {120, 90});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    NextFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    Log::BeginCapture();
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0); // out of range: a default touch, logged
    EXPECT_EQ(Log::CountCaptured("GetTouch"), 1);
    Log::EndCapture();
}

TEST_F(InputTest, FingersAreTrackedByIdWhateverTheirValue) {
    NextFrame();
    // 1000 and 7 are neither small nor in ascending order, so an implementation that used the id
    // as an index or sorted by it would fail here.
    Input::InjectTouch(1000, TouchPhase::Began, {10, 10});
    Input::InjectTouch(7, TouchPhase::Began, {500, 300});
    NextFrame();
    Input::InjectTouch(7, TouchPhase::Moved, {520, 300});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1000); // in the order they began
    EXPECT_EQ(Input::GetTouch(1).fingerId, 7);
    EXPECT_EQ(Find(1000)->phase, TouchPhase::Stationary);
    EXPECT_EQ(Find(7)->phase, TouchPhase::Moved);
    EXPECT_EQ(Find(7)->deltaPosition, Vec2(20, 0));

    Input::InjectTouch(1000, TouchPhase::Ended, {12, 10});
    // The new frame removes finger 1000 and finger 7 slides from index 1 to index 0 with its
    // position kept. An index is therefore good for one frame; the id is what follows a finger.
    NextFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(520, 300));

    // A second tap at the same place soon after counts up.
    Input::InjectTouch(1000, TouchPhase::Began, {14, 11});
    EXPECT_EQ(Find(1000)->tapCount, 2);
}

TEST_F(InputTest, ATouchEndedInTheFrameItBeganEndsInTheNext) {
    NextFrame();
    Input::InjectTouch(3, TouchPhase::Began, {50, 60});
    // The release arrives before anyone could have seen the press. The touch keeps reporting Began
    // for this frame and holds the end back for the next, so a very quick tap is not lost. Mouse
    // button 0, driven by the touch, is delayed in the same way.
    Input::InjectTouch(3, TouchPhase::Ended, {55, 60});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    NextFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(55, 60));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    NextFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, DownAndUpLastOneFrame) {
    NextFrame();
    // Key names ignore case: pressed as "Z", queried as "z". The return value says whether the
    // name is known.
    EXPECT_TRUE(Input::InjectKey("Z", true));
    Input::InjectMouseButton(1, true);
    EXPECT_TRUE(Input::GetKeyDown("z"));
    EXPECT_TRUE(Input::GetKey("z"));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));

    // Nothing is injected before these checks: the down edge lasts one frame, while the held state
    // stays until a release arrives.
    NextFrame();
    EXPECT_FALSE(Input::GetKeyDown("z"));
    EXPECT_TRUE(Input::GetKey("z"));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    Input::InjectKey("z", false);
    Input::InjectMouseButton(1, false);
    EXPECT_TRUE(Input::GetKeyUp("z"));
    EXPECT_FALSE(Input::GetKey("z"));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));

    NextFrame();
    EXPECT_FALSE(Input::GetKeyUp("z"));
    EXPECT_FALSE(Input::GetMouseButtonUp(1));

    // Pressed and released between two frames: down now, up in the next frame.
    Input::InjectKey("f1", true);
    // The release is held back as for a quick tap, so GetKey stays true for the whole of this
    // frame even though the key is already up.
    Input::InjectKey("f1", false);
    EXPECT_TRUE(Input::GetKeyDown("f1"));
    EXPECT_TRUE(Input::GetKey("f1"));
    EXPECT_FALSE(Input::GetKeyUp("f1"));
    NextFrame();
    EXPECT_TRUE(Input::GetKeyUp("f1"));
    EXPECT_FALSE(Input::GetKey("f1"));
}

TEST_F(InputTest, KeyNames) {
    NextFrame();
    // Both names stand for one key, so a press under either is seen under the other.
    Input::InjectKey("back", true); // the phone's back key is Escape
    EXPECT_TRUE(Input::GetKeyDown("escape"));
    EXPECT_TRUE(Input::GetKey("back"));
    Log::BeginCapture();
    // Three calls use the unknown name, one injecting and two querying. They all answer false, but
    // a single message is logged, so a bad name polled in every frame does not flood the log.
    EXPECT_FALSE(Input::InjectKey("hyperspace", true));
    EXPECT_FALSE(Input::GetKey("hyperspace"));
    EXPECT_FALSE(Input::GetKeyDown("hyperspace"));
    EXPECT_EQ(Log::CountCaptured("hyperspace"), 1); // said once
    Log::EndCapture();
    for (const char* k : {"escape", "f10", "z", "l", "f1", "f2", "left", "right", "space", "back"})
        EXPECT_TRUE(Input::IsKnownKey(k)) << k;
}

TEST_F(InputTest, FirstFingerDrivesTheMouse) {
    NextFrame();
    Input::InjectTouch(7, TouchPhase::Began, {100, 200});
    // The second finger neither presses the button again nor moves the pointer. Its move and its
    // release below are ignored as well, and button 0 stays held until finger 7 itself ends.
    Input::InjectTouch(1000, TouchPhase::Began, {300, 400});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(100, 200));
    NextFrame();
    Input::InjectTouch(1000, TouchPhase::Moved, {310, 400});
    Input::InjectTouch(7, TouchPhase::Moved, {150, 200});
    EXPECT_EQ(Input::mousePosition(), Vec2(150, 200));
    Input::InjectTouch(1000, TouchPhase::Ended, {310, 400});
    EXPECT_TRUE(Input::GetMouseButton(0));
    NextFrame();
    Input::InjectTouch(7, TouchPhase::Ended, {160, 200});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    Input::simulateMouseWithTouches = false;
    NextFrame();
    // With the simulation off the touch leaves button 0 alone.
    Input::InjectTouch(8, TouchPhase::Began, {1, 1});
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, SdlEventsUseBottomLeftPixels) {
    NextFrame();
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    Input::HandleSdlEvent(&e);
    EXPECT_TRUE(Input::GetKeyDown("escape"));
    EXPECT_TRUE(Input::GetKeyDown("back"));

    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    // SDL counts y from the top and Input from the bottom, so 50 becomes 600 - 50 = 550.
    e.button.y = 50;
    Input::HandleSdlEvent(&e);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(10, 550));

    e = SDL_Event{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = SDL_TOUCH_MOUSEID; // made up by SDL from a touch: not the mouse
    e.motion.x = 400;
    e.motion.y = 400;
    Input::HandleSdlEvent(&e);
    EXPECT_EQ(Input::mousePosition(), Vec2(10, 550));

    e = SDL_Event{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = 1.5f;
    Input::HandleSdlEvent(&e);
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 1.5f);

    e = SDL_Event{};
    e.type = SDL_FINGERDOWN;
    // Finger coordinates are fractions of the window, from the top left: x is 0.25 * 800 = 200 and
    // y is (1 - 0.25) * 600 = 450.
    e.tfinger.fingerId = 123456789;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.25f;
    Input::HandleSdlEvent(&e);
    // The same event is sent again with another id, so two fingers lie on one spot and can be told
    // apart by id alone.
    e.tfinger.fingerId = 55;
    Input::HandleSdlEvent(&e);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0); // SDL fingers get small ids
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(200, 450));

    // The wheel delta belongs to the frame in which it arrived and falls back to zero here.
    NextFrame();
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 0.0f);
    e.type = SDL_FINGERUP;
    // The large SDL id must still map to the small id it was given on the way down; finger 1 is
    // left untouched.
    e.tfinger.fingerId = 123456789;
    Input::HandleSdlEvent(&e);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, AccelerationIsWhatWasSet) {
    EXPECT_EQ(Input::acceleration(), Vec3(0.0f));
    // Set before the frame opens: unlike the wheel delta, the value survives BeginFrame.
    Input::SetAcceleration({0.3f, 0, -1});
    NextFrame();
    EXPECT_EQ(Input::acceleration(), Vec3(0.3f, 0, -1));
}

} // namespace
