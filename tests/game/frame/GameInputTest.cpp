/*
 * Feeds made-up touches, mouse moves and keys through whole runner frames and checks which
 * GameInput events come out. The fixture subscribes to the five static events and turns each one
 * into a short text line. Frame clears the list, runs one step with the given input and returns
 * the lines, so a test compares content and order together. Injected touches and buttons stay in
 * force until changed, which makes the frames of one test build on each other. The last test calls
 * the angle and delta maths directly, without a scene.
 */
#include "FrameTestUtil.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/runner/Runner.h"
#include "game/frame/GameInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

using tv::TouchPhase;
using tv::Vec2;

// A workshop scene with the input layer; each event it raises is written down in order.
class GameInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        tv::Scene* scene = FreshScene();
        tv::Input::Reset();
        tv::Time::deltaTime = 0.02f;
        // Selects touch input; the mouse test switches to Desktop itself, and TearDown puts
        // Desktop back.
        tv::Application::platform = tv::PlatformKind::Android;
        input = scene->CreateRoot("Input")->AddComponent<GameInput>();
        ids.push_back(GameInput::PointerDown.Add([this](Vec2 p, int id) { Note("down", p, id); }));
        ids.push_back(GameInput::PointerUp.Add([this](Vec2 p, int id) { Note("up", p, id); }));
        drag = GameInput::PointerDrag.Add([this](Vec2 a, Vec2 b, int id) {
            std::ostringstream s;
            s << "drag " << a.x << "," << a.y << ">" << b.x << "," << b.y << " #" << id;
            events.push_back(s.str());
        });
        rotate = GameInput::RotateGesture.Add([this](float d) { events.push_back("rotate " + Round(d)); });
        zoom = GameInput::ZoomGesture.Add([this](float d) { events.push_back("zoom " + Round(d)); });
        tv::SceneManager::RunStarts();
    }
    void TearDown() override {
        // The events are static and outlive the fixture, while the handlers capture this, so they
        // must be removed before the object goes.
        GameInput::PointerDown.Clear();
        GameInput::PointerUp.Clear();
        GameInput::PointerDrag.Clear();
        GameInput::RotateGesture.Clear();
        GameInput::ZoomGesture.Clear();
        tv::Application::platform = tv::PlatformKind::Desktop;
        tv::Input::Reset();
        tv::SceneManager::Reset();
    }
    // Whole numbers keep the expected texts free of float noise, and going through an integer
    // means a tiny negative value prints as 0, not -0.
    static std::string Round(float v) { return std::to_string(static_cast<int>(std::lround(v))); }
    void Note(const char* what, Vec2 p, int id) {
        std::ostringstream s;
        s << what << " " << p.x << "," << p.y << " #" << id;
        events.push_back(s.str());
    }
    // One frame: the touches change, then the scene runs.
    template <class F>
    std::vector<std::string> Frame(F inject) {
        events.clear();
        tv::Runner::Step(0.02f, inject);
        return events;
    }
    using Events = std::vector<std::string>;
    GameInput* input = nullptr;
    std::vector<int> ids;
    // Handles returned by Add; zoom is used later to unsubscribe that one handler.
    int drag = 0, rotate = 0, zoom = 0;
    Events events;
};

TEST_F(GameInputTest, OneFingerDownDragUp) {
    using T = tv::Input;
    EXPECT_EQ(Frame([] { T::InjectTouch(7, TouchPhase::Began, {100, 100}); }), (Events{"down 100,100 #7"}));
    EXPECT_TRUE(GameInput::GetDown());
    EXPECT_FALSE(GameInput::IsDown()); // the landing frame does not count as held

    // Nothing is injected, but finger 7 is still down: no event is raised and it now counts as
    // held.
    EXPECT_EQ(Frame([] {}), Events{});
    EXPECT_TRUE(GameInput::IsDown());
    EXPECT_FALSE(GameInput::IsDeltaPosition());

    EXPECT_EQ(Frame([] { T::InjectTouch(7, TouchPhase::Moved, {130, 90}); }), (Events{"drag 100,100>130,90 #7"}));
    EXPECT_TRUE(GameInput::IsDeltaPosition());
    EXPECT_EQ(GameInput::GetPosition(), tv::Vec3(130, 90, 0));

    // The finger lifts where it already was, so there is an up and no drag.
    EXPECT_EQ(Frame([] { T::InjectTouch(7, TouchPhase::Ended, {130, 90}); }), (Events{"up 130,90 #7"}));
    EXPECT_TRUE(GameInput::GetUp());

    EXPECT_EQ(Frame([] {}), Events{});
    EXPECT_FALSE(GameInput::GetDown());
    EXPECT_FALSE(GameInput::IsDown());
    // With no touches left, GetUp stays true beyond the lifting frame, while the position and
    // delta fall back to zero whatever argument is passed.
    EXPECT_TRUE(GameInput::GetUp());
    EXPECT_FALSE(GameInput::GetOverUI());
    EXPECT_EQ(GameInput::GetPosition(), tv::Vec3(0.0f));
    EXPECT_EQ(GameInput::GetDeltaPos(tv::Vec3(5.0f)), Vec2(0.0f));
    EXPECT_TRUE(input->prevTouchPositions.empty());
}

TEST_F(GameInputTest, TwoFingersRotateAndPinchWithAnyFingerIds) {
    using T = tv::Input;
    // Both land together: only the downs, the gesture baselines are taken.
    EXPECT_EQ(Frame([] {
                  // The ids are neither small nor in order, so code that used them as indexes
                  // would fail here.
                  T::InjectTouch(1000, TouchPhase::Began, {100, 100});
                  T::InjectTouch(7, TouchPhase::Began, {200, 100});
              }),
              (Events{"down 100,100 #1000", "down 200,100 #7"}));
    // The second finger swings a quarter turn round the first.
    EXPECT_EQ(Frame([] { T::InjectTouch(7, TouchPhase::Moved, {100, 200}); }),
              (Events{"rotate 90", "zoom 0", "drag 200,100>100,200 #7"}));
    // Spread apart along the same line.
    EXPECT_EQ(Frame([] { T::InjectTouch(7, TouchPhase::Moved, {100, 300}); }),
              (Events{"rotate 0", "zoom 100", "drag 100,200>100,300 #7"}));
    // Across the 0/360 seam the turn is the short way round.
    EXPECT_EQ(Frame([] {
                  // The new angle is about 354.3, and 354.3 - 90 = 264.3 becomes -95.7 the short
                  // way, rounded to -96. The distance falls from 200 to about 100.5, a change of
                  // -99.5 that rounds to -100.
                  T::InjectTouch(1000, TouchPhase::Moved, {0, 0});
                  T::InjectTouch(7, TouchPhase::Moved, {100, -10});
              }),
              (Events{"rotate -96", "zoom -100", "drag 100,100>0,0 #1000", "drag 100,300>100,-10 #7"}));
    // From about 354.3 to 5.7 degrees is a turn of 11.4, not -348.6, and the distance is the same
    // on both sides.
    EXPECT_EQ(Frame([] { T::InjectTouch(7, TouchPhase::Moved, {100, 10}); }),
              (Events{"rotate 11", "zoom 0", "drag 100,-10>100,10 #7"}));
    // A third finger stops the gestures; lifting fingers raises the ups in touch order.
    EXPECT_EQ(Frame([] {
                  // The new finger's down is raised before the drag of finger 7, which landed
                  // earlier.
                  T::InjectTouch(-3, TouchPhase::Began, {50, 50});
                  T::InjectTouch(7, TouchPhase::Moved, {100, 50});
              }),
              (Events{"down 50,50 #-3", "drag 100,10>100,50 #7"}));
    EXPECT_EQ(Frame([] {
                  // Lifted in the opposite order to landing, yet the up of 1000 comes first
                  // because it landed first.
                  T::InjectTouch(7, TouchPhase::Ended, {100, 50});
                  T::InjectTouch(1000, TouchPhase::Ended, {0, 0});
              }),
              (Events{"up 0,0 #1000", "up 100,50 #7"}));
    // Lifted fingers lose their stored position in the same frame; only the third finger, still
    // down, keeps one.
    EXPECT_EQ(input->prevTouchPositions.size(), 1u);
    EXPECT_EQ(input->prevTouchPositions.count(-3), 1u);
}

TEST_F(GameInputTest, DesktopMouseAndRotateKeys) {
    using T = tv::Input;
    tv::Application::platform = tv::PlatformKind::Desktop;
    // Leaves zoom out of the recorded lines, so the lists below hold only rotation and pointer
    // events.
    GameInput::ZoomGesture.Remove(zoom);
    // On desktop the rotate event is raised in each of these frames, with 0 when no key is held.
    EXPECT_EQ(Frame([] { T::InjectMousePosition({10, 10}); }), (Events{"rotate 0"}));
    EXPECT_EQ(Frame([] { T::InjectMousePosition({20, 10}); }), (Events{"rotate 0"})); // no button, no drag
    EXPECT_EQ(Frame([] { T::InjectMouseButton(0, true); }), (Events{"rotate 0", "down 20,10 #0"}));
    EXPECT_EQ(Frame([] {
                  T::InjectMousePosition({25, 10});
                  // With both keys held left wins and gives -2; the two don't cancel out. Once
                  // left is released below, right alone gives 2.
                  T::InjectKey("left", true);
                  T::InjectKey("right", true);
              }),
              (Events{"rotate -2", "drag 20,10>25,10 #0"}));
    EXPECT_EQ(Frame([] {
                  T::InjectMouseButton(0, false);
                  T::InjectKey("left", false);
              }),
              (Events{"rotate 2", "up 25,10 #0"}));
}

TEST(GameInputMath, AngleAndFixedTouchDelta) {
    struct Case {
        // Angles run counter-clockwise from the positive x axis within 0 to 360, and two equal
        // points give 0.
        Vec2 to;
        float angle;
    } cases[] = {{{0, 1}, 90}, {{0, -1}, 270}, {{1, 0}, 0}, {{-1, 0}, 180}, {{1, -1}, 315}, {{0, 0}, 0}};
    for (auto& c : cases) EXPECT_NEAR(GameInput::Angle({0, 0}, c.to), c.angle, 1e-3f) << c.to.x << "," << c.to.y;
    // The raw angle is about -0.000006 degrees. Adding 360 in float rounds to exactly 360, so the
    // result has to be kept below the upper end.
    EXPECT_LT(GameInput::Angle({0, 0}, {1, -1e-7f}), 360.0f);

    // This test has no fixture, so it sets the frame time that FixedTouchDelta reads.
    tv::Time::deltaTime = 0.02f;
    tv::Touch t;
    t.deltaPosition = {4, -2};
    // With equal times the scale is 1, and a zero touch time returns the delta unchanged instead
    // of dividing by it.
    for (float dt : {0.02f, 0.0f}) {
        t.deltaTime = dt;
        EXPECT_EQ(GameInput::FixedTouchDelta(t), Vec2(4, -2)) << dt;
    }
    // The touch took twice the frame time, so the delta is scaled by 0.02 / 0.04 and (4,-2)
    // becomes (2,-1).
    t.deltaTime = 0.04f;
    EXPECT_EQ(GameInput::FixedTouchDelta(t), Vec2(2, -1));
}

} // namespace
