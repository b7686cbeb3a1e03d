// The pressure gauge of the tyre game: the needle, its limits, the window and its buttons.
#include "game/minigames/PanelVulcanizationAir.h"
#include "game/ui/Panel.h"
#include "game/ui/UiTestSupport.h"

namespace {

// These tests check the pressure gauge on its own, without the tyre game, in frames of 0.02 s. The
// needle's angle runs from 135 when empty down to -135; plus lowers it and minus raises it while
// held. Letting go of either button checks the angle and closes the gauge if it lies in the
// window. Some tests press through the UI with a pointer, others call the button handlers directly
// to control the angle exactly.
constexpr float kDt = 0.02f;

class TyreGauge : public InterfaceFixture {
protected:
    void SetUp() override {
        InterfaceFixture::SetUp();
        gauge = Interface::mPanelVulcanizationAir.get();
        ASSERT_NE(gauge, nullptr);
        ASSERT_NE(gauge->mArrow.get(), nullptr) << "the needle Bar/Arrow";
    }
    bool Blocked() const {
        auto* block = Interface::mRaycastBlock.get();
        return block && block->gameObject()->activeSelf();
    }
    // A finger pressing a button, held for `frames` frames, then lifted.
    void Hold(const char* button, int frames) {
        tv::SceneObject* b = gauge->gameObject()->Find(button);
        ASSERT_NE(b, nullptr) << button;
        const auto at = tv::UiSystem::ScreenCenterOf(b);
        ASSERT_TRUE(at.has_value());
        Frame([&] { tv::UiSystem::PointerDown(0, *at); }, kDt);
        for (int i = 1; i < frames; ++i) Frame({}, kDt);
        Frame([&] { tv::UiSystem::PointerUp(0, *at); }, kDt);
    }

    PanelVulcanizationAir* gauge = nullptr;
};

TEST_F(TyreGauge, ShowAndHideLeaveTheModalListAndTheBlockerAlone) {
    const size_t listed = Panel::ShowedCount();
    const bool blocked = Blocked();
    // Stale values are planted first, so the checks show that Show itself resets the angle and
    // both buttons.
    gauge->mAngle = -100.0f;
    gauge->mPlus = gauge->mMinus = true;
    gauge->Show();
    EXPECT_TRUE(gauge->gameObject()->activeSelf());
    EXPECT_EQ(gauge->mAngle, 135.0f);
    EXPECT_FALSE(gauge->mPlus || gauge->mMinus);
    EXPECT_FALSE(gauge->IsListed());
    EXPECT_EQ(Panel::ShowedCount(), listed);
    EXPECT_EQ(Blocked(), blocked);
    Settle();
    Tap(gauge->gameObject()->Find("Bar"));
    Settle();
    EXPECT_TRUE(gauge->gameObject()->activeSelf()) << "a tap on the dial leaves the gauge to the buttons";
    gauge->Hide();
    Settle();
    EXPECT_FALSE(gauge->gameObject()->activeSelf()) << "the hide animation ends it";
    EXPECT_EQ(Panel::ShowedCount(), listed);
    EXPECT_EQ(Blocked(), blocked);
}

// The window is open at both ends, from -45 to -25: -44.9 counts, while -45 and -25 do not.
TEST_F(TyreGauge, OnlyAReleaseStrictlyInsideTheWindowCounts) {
    struct Case {
        float angle;
        bool counts;
    };
    for (const Case& c : {Case{-25.0f, false}, Case{-45.0f, false}, Case{-30.0f, true}, Case{-44.9f, true},
                          Case{-20.0f, false}, Case{-60.0f, false}}) {
        for (bool plus : {true, false}) {
            gauge->Show();
            Settle();
            gauge->mAngle = c.angle;
            // Press and release follow with no frame between them, so the needle cannot move and
            // the release is judged at exactly c.angle.
            if (plus) gauge->onDownPlus(), gauge->onUpPlus();
            else gauge->onDownMinus(), gauge->onUpMinus();
            EXPECT_FALSE(gauge->mPlus || gauge->mMinus);
            Settle();
            EXPECT_EQ(gauge->gameObject()->activeSelf(), !c.counts) << c.angle << (plus ? " plus" : " minus");
            gauge->Hide();
            Settle();
        }
    }
}

TEST_F(TyreGauge, TheButtonsTurnTheNeedleWithinItsLimits) {
    gauge->Show();
    Settle();
    // 50 frames are one second, so the needle goes from 135 to 85, well outside the window, and
    // the release leaves the gauge open.
    Hold("ButtonPlus", 50);
    EXPECT_NEAR(gauge->mAngle, 135.0f - 50.0f * kDt * 50, 0.01f) << "plus pumps 50 degrees a second";
    EXPECT_NEAR(gauge->mArrow->transform().localEulerAngles().z, 85.0f, 0.01f);
    // Eight seconds would turn it 400 degrees, but only 220 are left. The needle passes through
    // the window on the way, which does not count without a release.
    Hold("ButtonPlus", 400);
    EXPECT_EQ(gauge->mAngle, -135.0f) << "the far end stops the needle";
    // Half a second brings the needle to -85, again outside the window.
    Hold("ButtonMinus", 25);
    EXPECT_NEAR(gauge->mAngle, -135.0f + 100.0f * kDt * 25, 0.01f) << "minus lets out 100 degrees a second";
    Hold("ButtonMinus", 400);
    EXPECT_EQ(gauge->mAngle, 135.0f) << "never past empty";
    EXPECT_TRUE(gauge->gameObject()->activeSelf());
}

TEST_F(TyreGauge, PlusWinsWhenBothAreHeld) {
    gauge->Show();
    gauge->onDownPlus();
    gauge->onDownMinus();
    Frame({}, kDt);
    // One frame of plus gives 134. Minus alone would be stopped at 135, and both together would
    // not give 134 either.
    EXPECT_NEAR(gauge->mAngle, 135.0f - 50.0f * kDt, 1e-4f);
}

}  // namespace
