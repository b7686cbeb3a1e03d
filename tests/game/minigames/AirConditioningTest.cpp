/*
 * Plays the air-conditioning game through injected mouse input and checks the spots, the sprays
 * and what is given back at the end. Each test opens the game with Show, or through the launcher,
 * then usually stops the drift and places chosen spots on a spray's line before it presses, moves
 * and releases. Colour matching goes by the spot's object name, and cleaning shows in the alpha of
 * its material. Screen points have to be worked out after the game is open, because opening
 * switches the camera to an orthographic view.
 */
#include "ComputerAirFixture.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/minigames/AirConditioning.h"
#include "game/ui/PanelMiniGames.h"

#include <vector>

namespace {

class AirConditioningPlay : public MiniGameScene {
protected:
    void SetUp() override {
        Open("Prefabs/MiniGames/AirConditioning", "C1_S_Klimatyzator", {-90.0f, 0.0f, 60.0f}, {0.0f, 0.0f, 90.0f});
        // The game is reached through Player, not through the instantiated root, so this also
        // checks that the prefab registered itself there.
        game = Player::mAirConditioning.get();
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(game->mDirt.size(), 6u);
        dirts = root->Find("dirts");
        ASSERT_NE(dirts, nullptr);
    }

    tv::SceneObject* Spot(size_t i) const { return game->mDirt[i]->gameObject(); }
    tv::SceneObject* Spray(const char* name) const { return root->Find(name); }
    std::shared_ptr<tv::Material> Look(size_t i) const { return Spot(i)->GetComponent<tv::MeshRenderer>()->material(); }
    tv::ParticleSystem* Smoke(const char* spray) const {
        return Spray(spray)->Find("Smoke")->GetComponent<tv::ParticleSystem>();
    }
    // The spots stop drifting: no new velocities and none left.
    void Still() {
        // Called after Show in the tests that aim at a spot: a drifting spot would slide from
        // under the nozzle between working out the finger position and the frame that uses it.
        game->mRandomTime = -1e6f;
        game->mVelocity.assign(game->mDirt.size(), tv::Vec2(0.0f));
    }
    // Spot i, of the given colour, on the line its spray moves along, at height y in the group.
    void OnLine(size_t i, const char* spray, const char* colour, float y = 0.0f) {
        // The spray's world position is brought into the space of the spots' group, and only its x
        // is kept, since y is the direction the spray can reach by moving. Renaming the spot is
        // enough to change its colour for the spray; the texture stays as dealt.
        tv::Vec3 local = dirts->transform().InverseTransformPoint(Spray(spray)->transform().position());
        Spot(i)->transform().localPosition = {local.x, y, 0.0f};
        Spot(i)->name = colour;
    }
    // The finger that brings the spray's nozzle onto spot i.
    tv::Vec2 FingerOver(size_t i, const char* spray) const {
        tv::SceneObject* s = Spray(spray);
        // The nozzle tip is taken as the lowest corner of the tube's bounds. Its offset from the
        // spray's origin is subtracted from the spot's position, so the result is where the origin
        // must stand, with the tip 0.05 above the spot's centre.
        const tv::Vec3 tip = s->Find("Rurka")->GetComponent<tv::MeshRenderer>()->bounds().min();
        const tv::Vec3 offset = tip - s->transform().position();
        const tv::Vec3 sprayAt = Spot(i)->transform().position() - offset + tv::Vec3(0.0f, 0.05f, 0.0f);
        // The spray rides 1.2 units above the finger, so the finger aims that much lower. Grip
        // uses the same distance; the two must change together.
        return ScreenOf(sprayAt - tv::Vec3(0.0f, 1.2f, 0.0f));
    }
    tv::Vec2 Grip(const char* spray) const {
        return ScreenOf(Spray(spray)->transform().position() - tv::Vec3(0.0f, 1.2f, 0.0f));
    }
    void OnlySpot(size_t keep) {
        // Leaves one spot for the nozzle to meet, so a neighbour of the matching colour cannot
        // start the smoke in a case that expects none.
        for (size_t i = 0; i < game->mDirt.size(); ++i)
            if (i != keep) Spot(i)->SetActive(false);
    }

    AirConditioning* game = nullptr;
    tv::SceneObject* dirts = nullptr;
};

TEST_F(AirConditioningPlay, OpeningDealsSeededColoursAndTheBackButtonGivesEverythingBack) {
    ShiftProjection();
    const bool workshopShown = workshop->gameObject()->activeSelf();
    std::vector<std::string> first, second;
    for (auto* names : {&first, &second}) {
        // Reseeded right before each opening, because the first round has already drawn from the
        // generator and the second would otherwise deal other colours.
        tv::Random::Seed(11);
        game->Show(unit);
        for (size_t i = 0; i < 6; ++i) {
            names->push_back(Spot(i)->name);
            const bool blue = Spot(i)->name == "DirtBlue";
            EXPECT_TRUE(blue || Spot(i)->name == "DirtRed");
            EXPECT_EQ(Look(i)->mainTexture, blue ? Content::mBacteriaBlue : Content::mBacteriaRed);
        }
        EXPECT_TRUE(game->IsOpen());
        EXPECT_TRUE(cam->orthographic);
        EXPECT_FLOAT_EQ(cam->orthographicSize, 4.5f);
        EXPECT_EQ(camera->transform().position(), root->transform().position());
        EXPECT_EQ(workshop->gameObject()->activeSelf(), workshopShown) << "the workshop is left as it is";
        EXPECT_FALSE(car->gameObject()->activeSelf());
        EXPECT_EQ(Interface::mPanelLeftRepair->mType, "AC");
        EXPECT_EQ(Progress(), "0%");
        EXPECT_TRUE(TopBarLocked());
        // Leaves one spot half faded and another hidden, so closing has something to undo; both
        // are checked after the back button.
        Look(0)->color.a = 0.5f;
        Spot(1)->SetActive(false);
        PanelRightSingle::onClick();
        Settle();
        EXPECT_FALSE(game->IsOpen());
        ExpectViewBack();
        EXPECT_FALSE(Player::mMiniGame);
        EXPECT_FALSE(TopBarLocked());
        EXPECT_TRUE(car->gameObject()->activeSelf());
        EXPECT_EQ(Look(0)->color, tv::Color(1, 1, 1, 1));
        EXPECT_TRUE(Spot(1)->activeSelf());
    }
    EXPECT_EQ(first, second) << "the same seed deals the same colours";
    EXPECT_EQ(unit->mOrderUnit->mStatus, 30);
}

// A spray cleans only spots of its colour, every held frame, moved or not; letting go puts it back.
TEST_F(AirConditioningPlay, ASprayCleansOnlyItsColourWhileHeldOverTheSpot) {
    // Both sprays against both colours: the two matching pairs clean, the two crossed pairs must
    // leave alpha, progress and smoke untouched.
    const struct {
        const char* spray;
        const char* spot;
        bool cleans;
    } cases[] = {{"SprayRed", "DirtRed", true},
                 {"SprayBlue", "DirtBlue", true},
                 {"SprayRed", "DirtBlue", false},
                 {"SprayBlue", "DirtRed", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.spray) + " over " + c.spot);
        game->Show(unit);
        Still();
        OnlySpot(0);
        OnLine(0, c.spray, c.spot);
        // Read before the press, as the place the spray must return to on release.
        const tv::Vec3 rest = Spray(c.spray)->transform().position();
        Press(Grip(c.spray));
        ASSERT_EQ(game->mSpraySelected.get(), Spray(c.spray));
        MoveTo(FingerOver(0, c.spray));
        EXPECT_NE(Spray(c.spray)->transform().position(), rest);
        Hold(4);  // held still
        // The move is itself a cleaning frame, so with the four held ones there are five: 0.6 *
        // 0.025 * 5 = 0.075, which leaves alpha at 0.925 and progress at 0.075.
        const float expected = c.cleans ? 1.0f - 0.6f * dt * 5.0f : 1.0f;
        EXPECT_NEAR(Look(0)->color.a, expected, 1e-4f);
        EXPECT_NEAR(game->mProgress[0], 1.0f - expected, 1e-4f);
        EXPECT_EQ(Smoke(c.spray)->isPlaying(), c.cleans);
        Release();
        EXPECT_LT(glm::distance(Spray(c.spray)->transform().position(), rest), 1e-4f);
        EXPECT_FALSE(Smoke(c.spray)->isPlaying());
        EXPECT_EQ(game->mSpraySelected.get(), nullptr);
        // Closes the game so that the next case opens it afresh with full alpha and active spots.
        PanelRightSingle::onClick();
        Settle();
    }
}

// Six spots make 4.8: three clean read 50 %; the sixth clean spot ends the game in its frame.
TEST_F(AirConditioningPlay, TheProgressIsTheShareOfAllSpotsAndTheSixthCleanSpotRepairsThePart) {
    game->Show(unit);
    Still();
    for (size_t i = 0; i < 2; ++i) {
        game->mProgress[i] = AirConditioning::kClean;
        Spot(i)->SetActive(false);
    }
    OnLine(2, "SprayRed", "DirtRed", -1.0f);
    // The fourth spot sits on the same line but has the other colour and stands 2.5 higher, so it
    // adds nothing to the progress.
    OnLine(3, "SprayRed", "DirtBlue", 1.5f);
    // One frame takes 0.6 * 0.025 = 0.015, so alpha falls from 0.21 to 0.195 and the progress
    // becomes 0.805, just past the 0.8 a spot needs. Together with the two finished spots that is
    // about 2.4 of 4.8.
    Look(2)->color.a = 0.21f;
    Press(Grip("SprayRed"));
    MoveTo(FingerOver(2, "SprayRed"));
    EXPECT_FALSE(Spot(2)->activeSelf()) << "a clean spot disappears";
    EXPECT_EQ(game->mCleanedDirt.get(), nullptr);
    EXPECT_EQ(Progress(), "50%");
    EXPECT_TRUE(game->IsOpen());
    Release();

    // Five spots at their full share leave the game one short, so the move onto the sixth has to
    // be what ends it.
    for (size_t i = 0; i < 5; ++i) {
        game->mProgress[i] = AirConditioning::kClean;
        Spot(i)->SetActive(false);
    }
    OnLine(5, "SprayBlue", "DirtBlue");
    Look(5)->color.a = 0.21f;
    Press(Grip("SprayBlue"));
    MoveTo(FingerOver(5, "SprayBlue"));
    EXPECT_FALSE(game->IsOpen());
    EXPECT_EQ(unit->mOrderUnit->mStatusType, UnitStatus::Green);
    EXPECT_FALSE(Player::mMiniGame);
    // The repair path must restore the spots as the back button does, or the next part would open
    // with hidden ones.
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_TRUE(Spot(i)->activeSelf()) << i;
        EXPECT_EQ(Look(i)->color, tv::Color(1, 1, 1, 1)) << i;
    }
    // The game closed with the button still down; letting go here also runs a release with no game
    // open.
    Release();
}

// However the spots are pushed, every physics step keeps them in their box, flat on the group.
TEST_F(AirConditioningPlay, TheSpotsNeverLeaveTheirBox) {
    game->Show(unit);
    game->mCanUse = false;
    game->mRandomTime = 0.0f;
    // At 40 units a second a spot covers one unit in a 0.025 s frame, while the box is 4 wide and
    // 3.5 high. Without the limit the spots would be outside within a few frames of the 120.
    game->mVelocity.assign(6, tv::Vec2(40.0f, -40.0f));
    for (int f = 0; f < 120; ++f) {
        Hold(1);
        for (size_t i = 0; i < 6; ++i) {
            const tv::Vec3 p = Spot(i)->transform().localPosition;
            // The z test is exact on purpose: a spot may not gain any depth. ASSERT stops at the
            // first spot that is out, so the message names the frame where it began.
            ASSERT_TRUE(p.x >= -3.0f && p.x <= 1.0f && p.y >= -1.5f && p.y <= 2.0f && p.z == 0.0f)
                << "frame " << f << " spot " << i << " at " << p.x << "," << p.y << "," << p.z;
        }
    }
}

TEST_F(AirConditioningPlay, TheCoinSkipRepairsThePartForTwoCoins) {
    // Exactly the price, so the skip must also work when it empties the purse.
    Player::mCoins = 2;
    ShiftProjection();
    game->Show(unit);
    SkipForCoins();
    Settle();
    EXPECT_EQ(Player::mCoins, 0);
    EXPECT_FALSE(game->IsOpen());
    EXPECT_EQ(unit->mOrderUnit->mStatusType, UnitStatus::Green);
    ExpectViewBack();
}

// The developer launcher opens the game without a part: the spots keep the colour they have.
TEST_F(AirConditioningPlay, TheLauncherOpensTheGameWithoutAPartAndItPlaysToTheEnd) {
    auto* launcher = tv::SceneManager::Find("PanelMiniGames")->GetComponent<PanelMiniGames>();
    ASSERT_NE(launcher, nullptr);
    launcher->StartAirConditioning(&root->transform());
    ASSERT_TRUE(game->IsOpen());
    Still();
    for (size_t i = 0; i < 5; ++i) {
        game->mProgress[i] = AirConditioning::kClean;
        Spot(i)->SetActive(false);
    }
    // A copy, because OnLine assigns to the very name it would otherwise be reading from. The spot
    // keeps its prefab colour, so that has to be DirtRed for the red spray to finish the game.
    const std::string colour = Spot(5)->name;
    OnLine(5, "SprayRed", colour.c_str());
    Look(5)->color.a = 0.21f;
    Press(Grip("SprayRed"));
    MoveTo(FingerOver(5, "SprayRed"));
    EXPECT_FALSE(game->IsOpen());
    // The fixture's part was not handed to the game, so finishing must not repair it.
    EXPECT_EQ(unit->mOrderUnit->mStatus, 30);
    Release();
}

} // namespace
