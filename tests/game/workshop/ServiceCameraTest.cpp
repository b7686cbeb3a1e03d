// The service camera of the bike on the lift: zoom presets, pitch limits, pinch and the tap threshold.
#include <gtest/gtest.h>

#include "BikeParts.h"

#include <cmath>

#include "../frame/FrameTestUtil.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "game/core/Player.h"
#include "game/workshop/SingleCar.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A small C_1 under the main camera, 3 away from the bike's pivot and looking at it.
struct ServiceCamera : ::testing::Test {
    SingleCar* car = nullptr;
    tv::SceneObject* camera = nullptr;
    tv::SceneObject* pivot = nullptr;

    // The camera and the pivot exist before the bike is built, because the bike has to pick up
    // both; the assertions stop the test if it did not. The pinch amounts below count on the frame
    // time of 0.02.
    void SetUp() override {
        FreshScene();
        tv::Input::Reset();
        tv::Input::SetScreenSize(kWidth, kHeight);
        tv::Time::deltaTime = 0.02f;
        camera = tv::SceneManager::ActiveScene()->CreateRoot("Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<tv::Camera>();
        pivot = tv::SceneManager::ActiveScene()->CreateRoot("CarPivot");
        car = BuildFrontWheelBike();
        ASSERT_NE(car, nullptr);
        ASSERT_EQ(car->mPivot.get(), pivot);
        ASSERT_EQ(car->mCamera.get(), camera);
        // The offset is sqrt(1 + 2.828²), almost exactly 3 long, so it agrees with mZoom = 3 and
        // the first UpdateCamera has no distance to make up.
        camera->transform().SetPosition(car->mBodyPivotPos + tv::Vec3(0.0f, 1.0f, -2.828f));
        car->mCameraTargetPos = camera->transform().position();
        car->mZoom = 3.0f;
        car->UpdateCamera();
    }
    // The platform, the input and Player::mCar are static and outlive the fixture; the pinch test,
    // for one, leaves the platform on Android.
    void TearDown() override {
        tv::Application::platform = tv::PlatformKind::Desktop;
        tv::Input::Reset();
        Player::mCar.Reset();
        tv::SceneManager::Reset();
    }

    // Euler angles come back as 0 to 360, so a pitch of -10 reads 350. Subtracting 360 lets the
    // limit be checked on the absolute value.
    float Pitch() const {
        const float e = camera->transform().eulerAngles().x;
        return e > 180.0f ? e - 360.0f : e;
    }
    float Distance() const { return glm::length(camera->transform().position() - pivot->transform().position()); }
};

TEST_F(ServiceCamera, EachViewHasItsZoomRange) {
    const struct {
        const char* group;
        float nearest, farthest, target;
    } groups[] = {{"K1", 0.4f, 1.5f, 0.8f}, {"K2", 0.4f, 1.5f, 0.8f}, {"WK", 0.4f, 1.5f, 0.8f},
                  {"W", 0.2f, 1.2f, 0.4f},  {"S", 0.6f, 2.5f, 1.2f},  {"P", 0.6f, 2.5f, 1.2f}};
    for (const auto& g : groups) {
        car->SetGroupCameraZoom(g.group);
        // The names count magnification, not distance: mMaxZoom holds the nearest distance and is
        // the smaller number, mMinZoom holds the farthest.
        EXPECT_FLOAT_EQ(car->mMaxZoom, g.nearest) << g.group;
        EXPECT_FLOAT_EQ(car->mMinZoom, g.farthest) << g.group;
        EXPECT_FLOAT_EQ(car->mZoom, g.farthest) << g.group << ": the camera starts far";
        EXPECT_FLOAT_EQ(car->mTargetZoom, g.target) << g.group;
        EXPECT_TRUE(car->mZoomingToGroup) << g.group;
    }
    // A saved distance from 2 to 5 is used, both ends included. Outside that it is not clamped to
    // the closer end: 1.9 gives 5, not 2.
    const struct {
        float saved, shown;
    } bodies[] = {{3.2f, 3.2f}, {2.0f, 2.0f}, {5.0f, 5.0f}, {1.9f, 5.0f}, {7.0f, 5.0f}, {0.8f, 5.0f}};
    for (const auto& b : bodies) {
        car->mCameraZoom = b.saved;
        car->SetBodyCameraZoom();
        EXPECT_FLOAT_EQ(car->mZoom, b.shown) << b.saved;
        EXPECT_FLOAT_EQ(car->mMaxZoom, 2.0f);
        EXPECT_FLOAT_EQ(car->mMinZoom, 5.0f);
        EXPECT_FALSE(car->mZoomingToGroup);
    }
}

TEST_F(ServiceCamera, AWheelGroupGlidesInUntilTheScreenIsTouched) {
    car->SetGroupCameraZoom("K1");
    // Ten frames of 0.02 are 0.2 seconds, which must leave the zoom between 1.5 and 0.8. Had it
    // already arrived, the stop below would prove nothing.
    for (int i = 0; i < 10; ++i) car->Update();
    const float gliding = car->mZoom;
    EXPECT_LT(gliding, 1.5f);
    EXPECT_GT(gliding, 0.8f);
    car->OnTouchDown();
    car->Update();
    EXPECT_FALSE(car->mZoomingToGroup);
    const float stopped = car->mZoom;
    for (int i = 0; i < 10; ++i) car->Update();
    EXPECT_FLOAT_EQ(car->mZoom, stopped) << "the glide stops where it is";
    EXPECT_NEAR(Distance(), car->mZoom, 1e-4f);
}

// Drags of every size, up and down, sideways too: the pitch never passes 85 degrees either way,
// the camera stays over the floor and under the lamps, and always keeps its distance.
TEST_F(ServiceCamera, OrbitKeepsThePitchLimitsAndTheCameraInTheRoom) {
    const struct {
        float dx, dy;
        int frames;
    } drags[] = {{0, 20, 60}, {0, -20, 80}, {15, 20, 40}, {0, 500, 3}, {0, -500, 3}, {30, -15, 50}};
    // The camera is not put back between drags, so each run starts from the pose the one before it
    // left.
    for (const auto& d : drags)
        for (float zoom : {2.0f, 3.5f, 5.0f}) {
            car->mZoom = zoom;
            tv::Vec2 at(640, 360);
            for (int i = 0; i < d.frames; ++i) {
                const tv::Vec3 before = camera->transform().position();
                car->OnPointerDrag(at, at + tv::Vec2(d.dx, d.dy), 0);
                at += tv::Vec2(d.dx, d.dy);
                car->UpdateCamera();
                const tv::Vec3 p = camera->transform().position();
                ASSERT_LT(std::fabs(Pitch()), 85.0f) << d.dx << "," << d.dy << " zoom " << zoom << " frame " << i;
                ASSERT_GE(p.y, SingleCar::kCameraOverFloor - 1e-3f) << d.dy << " zoom " << zoom << " frame " << i;
                ASSERT_LE(p.y, SingleCar::kCameraTop + 1e-3f) << d.dy << " zoom " << zoom << " frame " << i;
                ASSERT_NEAR(Distance(), zoom, 1e-3f);
                if (d.dx != 0.0f) {
                    const tv::Vec3 c = pivot->transform().position();
                    // The turn around the vertical axis, as a difference of two headings. That
                    // difference jumps by a full circle where atan2 wraps, and the sine hides the
                    // jump: from 3.13 to -3.13 is -6.26, whose sine is 0.023, the real small turn.
                    const float turn = std::atan2(p.x - c.x, p.z - c.z) - std::atan2(before.x - c.x, before.z - c.z);
                    EXPECT_GT(std::fabs(std::sin(turn)), 1e-4f) << "the sideways part always applies";
                }
            }
        }
}

TEST_F(ServiceCamera, NoInputMovesNothing) {
    car->mInputEnabled = false;
    const tv::Vec3 before = camera->transform().position();
    car->OnPointerDrag({640, 360}, {900, 500}, 0);
    EXPECT_EQ(camera->transform().position(), before);
    // The refused drag must not count towards the tap threshold either.
    EXPECT_EQ(car->mRotating, 0.0f);
}

// Spreading two fingers brings the camera nearer by the change of their distance over the screen
// height, times the frame time and the pinch factor, within the view's range.
TEST_F(ServiceCamera, PinchZoomsWithinTheRangeAndIsNeverATap) {
    tv::Application::platform = tv::PlatformKind::Android;
    const struct {
        // The first row works out as 100 / 720 * 0.02 * 110 = 0.306, so 3 becomes 2.694. The third
        // would reach 3 - 3.056, below zero, and is held at the near end, 2; the fourth would
        // reach 7.556 and is held at 5.
        float from, to, zoom, expected;
    } pinches[] = {{200, 300, 3.0f, 3.0f - 100.0f / kHeight * 0.02f * 110.0f},
                   {300, 200, 3.0f, 3.0f + 100.0f / kHeight * 0.02f * 110.0f},
                   {100, 1100, 3.0f, 2.0f},
                   {1100, 100, 4.5f, 5.0f},
                   {250, 250, 3.0f, 3.0f}};
    for (const auto& p : pinches) {
        tv::Input::Reset();
        tv::Input::SetScreenSize(kWidth, kHeight);
        car->mMaxZoom = 2.0f;
        car->mMinZoom = 5.0f;
        car->mZoom = p.zoom;
        tv::Input::InjectTouch(0, tv::TouchPhase::Began, {640 - p.from / 2, 360});
        tv::Input::InjectTouch(1, tv::TouchPhase::Began, {640 + p.from / 2, 360});
        tv::Input::BeginFrame();
        // The press is registered while the fingers are still p.from apart; the move to p.to comes
        // after it.
        car->OnTouchDown();
        tv::Input::InjectTouch(0, tv::TouchPhase::Moved, {640 - p.to / 2, 360});
        tv::Input::InjectTouch(1, tv::TouchPhase::Moved, {640 + p.to / 2, 360});
        ASSERT_EQ(tv::Input::touchCount(), 2);
        car->UpdateTouching();
        EXPECT_NEAR(car->mZoom, p.expected, 1e-4f) << p.from << " to " << p.to;
        EXPECT_GE(car->mRotating, car->mRotatingSelect) << "a two-finger press is no tap";
    }
}

// A release selects what is under the pointer only while the press moved less than 10 pixels
// (summed sideways and up or down).
TEST_F(ServiceCamera, AReleaseIsATapOnlyBelowTenPixelsOfDrag) {
    tv::SceneObject* engine = tv::SceneManager::ActiveScene()->CreateRoot("Silnik");
    engine->transform().SetPosition(pivot->transform().position());
    // The box reaches 0.75 from the pivot and the camera looks at the pivot from 3 away, so a ray
    // through the middle of the screen meets it.
    engine->AddComponent<tv::BoxCollider>()->size = tv::Vec3(1.5f);
    ASSERT_NE(car->mEngine.get(), nullptr);
    // What counts is the path, not where it ends: 5 right and 5 back sums to 10 and is no tap. The
    // two parts are added, not combined as a diagonal: (3,3) and (2,2) give 6 + 4 = 10, though the
    // straight way is about 7.
    const struct {
        std::vector<tv::Vec2> moves;
        bool tap;
    } presses[] = {{{}, true},
                   {{{9, 0}}, true},
                   {{{5, 0}, {0, -4}}, true},
                   {{{10, 0}}, false},
                   {{{5, 0}, {-5, 0}}, false},
                   {{{3, 3}, {2, 2}}, false}};
    for (const auto& p : presses) {
        // A tap in the case before may have selected the engine and moved the view, so the
        // selection, the zoom, the pivot and its target all go back first.
        car->DeselectGroup();
        car->mZoom = 3.0f;
        pivot->transform().SetPosition(car->mBodyPivotPos);
        car->mPivotTargetPos = car->mBodyPivotPos;
        car->UpdateCamera();
        const tv::Vec2 centre(kWidth / 2.0f, kHeight / 2.0f);
        // The pointer itself stays in the middle for the whole press, so a case without a
        // selection comes from the threshold and not from a ray that missed.
        tv::Input::InjectMousePosition(centre);
        car->OnTouchDown();
        tv::Vec2 at = centre;
        for (const tv::Vec2& m : p.moves) {
            car->OnPointerDrag(at, at + m, 0);
            at += m;
        }
        car->UpdateTouching();
        car->UpdateCamera();
        // The colliders are brought to where their objects now stand before the release looks for
        // what is under the pointer.
        tv::Physics::SyncTransforms();
        car->OnTouchUp();
        EXPECT_FALSE(car->mTouch);
        EXPECT_EQ(car->mSelectedGroup.get() == car->mEngine.get(), p.tap) << p.moves.size() << " moves";
    }
}

}  // namespace
