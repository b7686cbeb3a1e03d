/*
 * Plays the computer game, in which three sliders have to be held at the top of moving bars until
 * their meters reach 100 points. The tests freeze the bars, place sliders directly or drag them
 * with the mouse, and often preset the points so that one tick reaches the case of interest.
 * Selection, holding and locking are separate states in the game, and several tests check that
 * they change apart from each other. The remaining tests cover opening, closing, the coin skip,
 * the launcher and the tutorial.
 */
#include "ComputerAirFixture.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/minigames/ComputerGame.h"
#include "game/minigames/TutorialComputer.h"
#include "game/ui/PanelMiniGames.h"

#include <array>

namespace {

class ComputerPlay : public MiniGameScene {
protected:
    void SetUp() override {
        Open("Prefabs/MiniGames/ComputerGame", "C1_S_Komputer", {90.0f, -0.02f, 60.0f}, {0.0f, 0.0f, 90.0f});
        game = Player::mComputer.get();
        ASSERT_NE(game, nullptr);
    }

    // Freezes meter p's bar at scale h (its target too, so it only flickers around it).
    void Steady(int p, float h) {
        // Both values are needed: with only the scale set, the bar would move off towards its old
        // target.
        game->mNextHeight[p] = h;
        game->mParameters[p]->transform().localScale = {1.0f, h, 1.0f};
    }
    // The bar's top in the slider's parent, as the slider's height that holds it.
    float TopHeight(int p) const {
        auto* r = game->mParameters[p]->GetComponent<tv::MeshRenderer>();
        // Goes through world space because the bar and the slider have different parents: the top
        // of the bar's bounds is turned into the local y of the slider's parent. The tests run a
        // frame between Steady and this call, so that the new scale has been through an update.
        const tv::Bounds b = r->bounds();
        tv::SceneObject* meter = game->mSliders[p]->parent();
        return meter->transform().InverseTransformPoint(tv::Vec3(b.center.x, b.max().y, b.center.z)).y;
    }
    // Skips the finger and the limits of a drag, so a slider can be placed without being selected.
    void PutSlider(int p, float h) { game->mSliders[p]->transform().localPosition.y = h; }
    tv::Vec2 SliderOnScreen(int p) const { return ScreenOf(game->mSliders[p]->transform().position()); }
    // Where the finger goes for the slider to stand at local height h.
    tv::Vec2 FingerFor(int p, float h) const {
        tv::SceneObject* s = game->mSliders[p].get();
        // Only y is replaced; the slider's own x and z keep the point on its track. The height is
        // not limited here, so a test can ask for one beyond the ends.
        tv::Vec3 local = s->transform().localPosition;
        local.y = h;
        return ScreenOf(s->parent()->transform().TransformPoint(local));
    }
    const tv::Color& SliderColour(int p) const { return game->mRenderers[p]->material()->color; }

    ComputerGame* game = nullptr;
};

TEST_F(ComputerPlay, OpeningTakesTheViewAndTheBackButtonGivesEverythingBack) {
    // Gives the camera a projection of its own before the game takes over, so the check at the end
    // can tell a restored view from a default one.
    ShiftProjection();
    game->Show(unit);
    EXPECT_TRUE(game->IsOpen());
    EXPECT_TRUE(Player::mMiniGame);
    EXPECT_FALSE(car->gameObject()->activeSelf());
    EXPECT_FALSE(workshop->gameObject()->activeSelf());
    EXPECT_TRUE(cam->orthographic);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 0.08f);
    EXPECT_FALSE(cam->hasCustomProjection());
    EXPECT_EQ(camera->transform().position(), root->transform().position());
    EXPECT_EQ(Progress(), "0%");
    EXPECT_EQ(Interface::mPanelLeftRepair->mType, "C");
    EXPECT_TRUE(TopBarLocked());
    for (int p = 0; p < 3; ++p) {
        EXPECT_FLOAT_EQ(game->mSliders[p]->transform().localPosition.y, game->minSlider);
        EXPECT_EQ(game->mDiode[p]->color, game->mRed);
    }

    // Calling an empty std::function throws, so the test stops here if opening set no back action.
    ASSERT_TRUE(PanelRightSingle::onClick);
    PanelRightSingle::onClick();
    Settle();
    EXPECT_FALSE(game->IsOpen());
    EXPECT_FALSE(root->activeSelf());
    EXPECT_FALSE(Player::mMiniGame);
    EXPECT_TRUE(car->gameObject()->activeSelf());
    EXPECT_TRUE(workshop->enabled());
    EXPECT_FALSE(TopBarLocked());
    ExpectViewBack();
    // Leaving by the back button is neither a repair nor a loss.
    EXPECT_EQ(unit->mOrderUnit->mStatus, 30) << "the part keeps its state";
    EXPECT_EQ(unit->mOrderUnit->mStatusType, UnitStatus::Red);
}

TEST_F(ComputerPlay, NothingOpensWithoutABikeOnTheLift) {
    // The part is there and valid; the missing bike alone must stop the opening, before the view
    // or the mini-game flag is touched.
    Player::mCar.Reset();
    game->Show(unit);
    EXPECT_FALSE(game->IsOpen());
    EXPECT_FALSE(Player::mMiniGame);
    EXPECT_FALSE(cam->orthographic);
}

// The finger takes a slider and moves it along its bar; a press elsewhere takes nothing.
TEST_F(ComputerPlay, TheSliderFollowsTheFingerAlongItsBar) {
    game->Show(unit);
    Frame();
    // Taken after the game is shown, since the screen position depends on its orthographic camera.
    const tv::Vec2 start = SliderOnScreen(1);
    Press(start + tv::Vec2(300.0f, 0.0f));  // on the track, off the slider
    EXPECT_EQ(game->mSelectedSlider.get(), nullptr);
    Release();

    const struct {
        // The height the finger asks for and where the slider ends up. Inside the track both
        // agree; beyond it the slider stops at 0.027 at the top, as for 0.09, and at -0.043 at the
        // bottom, as for -0.2.
        float height, expected;
    } cases[] = {{0.0f, 0.0f}, {0.02f, 0.02f}, {-0.03f, -0.03f}, {0.09f, 0.027f}, {-0.2f, -0.043f}};
    // One unbroken drag runs through all the cases, so a slider stopped at an end must also follow
    // the finger again. The last case leaves it at the bottom, which the check after the release
    // relies on.
    Press(start);
    ASSERT_EQ(game->mSelectedSlider.get(), game->mSliders[1].get());
    EXPECT_TRUE(game->mHolding[1]);
    for (const auto& c : cases) {
        MoveTo(FingerFor(1, c.height));
        EXPECT_NEAR(game->mSliders[1]->transform().localPosition.y, c.expected, 2e-4f) << c.height;
    }
    Release();
    EXPECT_FALSE(game->mHolding[1]);
    EXPECT_EQ(game->mSelectedSlider.get(), nullptr);
    EXPECT_NEAR(game->mSliders[1]->transform().localPosition.y, -0.043f, 2e-4f) << "a let-go slider stays";
}

// Points come one a tick only while the slider holds the bar's top, and the panel shows the share of 300.
TEST_F(ComputerPlay, PointsRiseOnlyOnTheBarTopAndThePanelShowsTheirShare) {
    game->Show(unit);
    for (int p = 0; p < 3; ++p) Steady(p, 3.0f);
    Frame({}, dt);
    // Only the first slider is put on its bar; the second stays at the bottom as the one that must
    // gain nothing and keep its white colour.
    PutSlider(0, TopHeight(0));
    Hold(10);
    EXPECT_EQ(game->mPercent[0], 10.0f);
    EXPECT_EQ(game->mPercent[1], 0.0f);
    EXPECT_TRUE(game->mOverlaps[0]);
    EXPECT_EQ(SliderColour(0), game->mOverlapsColor);
    EXPECT_EQ(SliderColour(1), tv::Color(1, 1, 1, 1));
    // Ten points of 300 are 3.33 %, shown without decimals.
    EXPECT_EQ(Progress(), "3%");

    // Takes the slider off the bar; its ten points must stay, and in the next step it adds none.
    PutSlider(0, game->minSlider);
    Hold(5);
    EXPECT_EQ(game->mPercent[0], 10.0f) << "points never fall";

    // These make 149; the one tick on the third meter brings 150 of 300, so the panel reads 50%.
    // The first two sliders are off their bars and add nothing.
    game->mPercent = {60.0f, 50.0f, 39.0f};
    PutSlider(2, TopHeight(2));
    Hold(1);
    EXPECT_EQ(Progress(), "50%");
}

// The bars move and a resting slider gains points while the tutorial holds the input.
TEST_F(ComputerPlay, BarsMoveAndPointsComeWhileTheInputIsHeld) {
    game->Show(unit);
    // Holds back the input only. The press on the third slider below must select nothing, while
    // the second bar still grows towards its new target and the first meter still counts.
    game->mCanUse = false;
    Steady(0, 3.0f);
    game->mNextHeight[1] = 4.0f;
    Frame({}, dt);
    PutSlider(0, TopHeight(0));
    // Read after a frame has already run, so the later comparison shows movement that goes on
    // while the mouse is pressed.
    const float before = game->mParameters[1]->transform().localScale.y;
    Press(SliderOnScreen(2));
    Hold(4);
    EXPECT_EQ(game->mSelectedSlider.get(), nullptr);
    EXPECT_GT(game->mParameters[1]->transform().localScale.y, before);
    EXPECT_GT(game->mPercent[0], 0.0f);
}

// A meter at 100 locks: green lamp, its slider untouchable and fading green, a dragged slider let go.
TEST_F(ComputerPlay, AMeterAtAHundredLocksAndTheLastLockRepairsThePart) {
    game->Show(unit);
    for (int p = 0; p < 3; ++p) Steady(p, 2.0f + p);
    Frame({}, dt);
    game->mPercent = {10.0f, 10.0f, 10.0f};
    Press(SliderOnScreen(1));
    ASSERT_TRUE(game->mHolding[1]);
    ASSERT_EQ(game->mSelectedSlider.get(), game->mSliders[1].get());
    // One tick short of the lock, so the single held frame below is the one that reaches 100 while
    // the second slider is being dragged.
    game->mPercent[0] = 99.0f;
    PutSlider(0, TopHeight(0));
    Hold(1);
    EXPECT_TRUE(game->mStabilized[0]);
    EXPECT_FALSE(game->mColliders[0]->enabled());
    EXPECT_EQ(game->mDiode[0]->color, tv::Color(0, 1, 0, 1));
    EXPECT_EQ(game->mSelectedSlider.get(), nullptr) << "any lock lets the dragged slider go";
    // The selection is gone but the hold flag stays, so the slider keeps its held colour though it
    // no longer follows the finger.
    EXPECT_TRUE(game->mHolding[1]);
    Hold(3);
    EXPECT_EQ(SliderColour(1), game->mSelectedColor) << "held look until pressed and released again";
    EXPECT_LT(SliderColour(0).r, 0.5f) << "a locked slider fades to green";
    // The button has been down since the drag began; without this release the next press would not
    // be a new one.
    Release();
    Press(SliderOnScreen(0));
    EXPECT_EQ(game->mSelectedSlider.get(), nullptr) << "a locked slider cannot be picked";
    Release();

    // The first meter is already locked, and one tick takes the other two to 100 in the same
    // frame, which ends the game.
    game->mPercent = {100.0f, 99.0f, 99.0f};
    PutSlider(1, TopHeight(1));
    PutSlider(2, TopHeight(2));
    Hold(1);
    EXPECT_FALSE(game->IsOpen());
    EXPECT_EQ(unit->mOrderUnit->mStatusType, UnitStatus::Green);
    // A finished game restores the part fully, from 30 to 100, unlike the back button, which keeps
    // 30.
    EXPECT_EQ(unit->mOrderUnit->mStatus, 100);
    EXPECT_FALSE(Player::mMiniGame);
}

// The frame that finishes the game plays no further meter: nothing stays locked for the next part,
// and a new opening starts every meter unlocked, at 0, not held.
TEST_F(ComputerPlay, NoLockOrHoldOutlivesTheRepair) {
    game->Show(unit);
    for (int p = 0; p < 3; ++p) Steady(p, 3.0f);
    Frame({}, dt);
    for (int p = 0; p < 3; ++p) PutSlider(p, TopHeight(p));
    // meters 1 and 3 locked before; meter 2 locks now and ends the game
    game->mPercent = {100.0f, 99.0f, 100.0f};
    // Flags and colliders are set to match the points, as if the two outer meters had locked in
    // earlier frames.
    game->mStabilized = {true, false, true};
    game->mColliders[0]->SetEnabled(false);
    game->mColliders[2]->SetEnabled(false);
    game->mPercentTime = 0.0f;
    // The middle meter goes from 99 to 100 and closes the game, which clears the locks. Had the
    // same frame gone on to the third meter, its 100 points would have locked it again after the
    // clearing.
    Hold(1);
    ASSERT_FALSE(game->IsOpen());
    EXPECT_EQ(game->mStabilized, (std::array<bool, 3>{false, false, false}));

    // Stale flags are written while the game is closed, so the checks below show that opening
    // clears them itself and does not depend on how the last game ended.
    game->mStabilized = {false, true, false};
    game->mHolding = {true, false, true};
    game->Show(unit);
    EXPECT_EQ(game->mStabilized, (std::array<bool, 3>{false, false, false}));
    EXPECT_EQ(game->mHolding, (std::array<bool, 3>{false, false, false}));
    EXPECT_EQ(game->mPercent, (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
    for (int p = 0; p < 3; ++p) EXPECT_TRUE(game->mColliders[p]->enabled()) << p;
}

TEST_F(ComputerPlay, TheCoinSkipRepairsThePartForTwoCoins) {
    // More than the price, so the check shows that two coins are taken and the rest is left.
    Player::mCoins = 5;
    ShiftProjection();
    game->Show(unit);
    SkipForCoins();
    Settle();
    EXPECT_EQ(Player::mCoins, 3);
    EXPECT_FALSE(game->IsOpen());
    EXPECT_EQ(unit->mOrderUnit->mStatusType, UnitStatus::Green);
    ExpectViewBack();
    EXPECT_FALSE(TopBarLocked());
}

// The developer launcher opens the game with no part: it plays to its end and closes.
TEST_F(ComputerPlay, TheLauncherOpensTheGameWithoutAPartAndItPlaysToTheEnd) {
    tv::SceneObject* panels = tv::SceneManager::Find("PanelMiniGames");
    ASSERT_NE(panels, nullptr);
    auto* launcher = panels->GetComponent<PanelMiniGames>();
    ASSERT_NE(launcher, nullptr);
    // The panel is shown first, so that finding it inactive later proves that starting the game
    // closed it.
    launcher->Show();
    launcher->StartComputerGame(&root->transform());
    EXPECT_TRUE(game->IsOpen());
    EXPECT_FALSE(workshop->gameObject()->activeSelf());
    // Both the object and its component are off here; the back-button test checks that the
    // component comes on again.
    EXPECT_FALSE(workshop->enabled());
    EXPECT_EQ(camera->transform().position(), root->transform().position());
    EXPECT_FALSE(panels->activeSelf());
    for (int p = 0; p < 3; ++p) Steady(p, 3.0f);
    Frame({}, dt);
    for (int p = 0; p < 3; ++p) PutSlider(p, TopHeight(p));
    // One tick on each meter completes all 300 points; the held frames beyond it must do no harm
    // once the game has closed.
    game->mPercent = {99.0f, 99.0f, 99.0f};
    Hold(3);
    EXPECT_FALSE(game->IsOpen());
    EXPECT_FALSE(Player::mMiniGame);
    // The game was opened without the fixture's part, so its state must not change.
    EXPECT_EQ(unit->mOrderUnit->mStatus, 30);
}

} // namespace

TEST_F(ComputerPlay, ClosingBeforeItsTutorialBeginsLeavesNoTutorialBehind) {
    // Undoes the fixture's setting, so that showing the game requests the tutorial.
    Player::mTutorialComputer = false;
    game->Show(unit);
    ASSERT_TRUE(TutorialComputer::mActive);
    // Closes before any frame has run, while the tutorial is requested but has not begun.
    game->Hide();
    // Gives a delayed start time to happen, so the checks below would see a tutorial that came up
    // after its game had gone.
    for (int i = 0; i < 12; ++i) Frame();
    EXPECT_FALSE(TutorialComputer::mActive);
    EXPECT_EQ(tv::SceneManager::Find("/TutorialComputer"), nullptr);
    // A tutorial that never ran must not count as seen, or the player would miss it at the next
    // opening.
    EXPECT_FALSE(Player::mTutorialComputer);
    EXPECT_FALSE(TopBarLocked());
    // The tutorial's state is static, so it is reset for the tests that follow.
    TutorialComputer::Reset();
}
