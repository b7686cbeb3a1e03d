// The tyre game at its station: turning the tyre off and on, the gauge step, balancing, closing.
#include <cmath>
#include <memory>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/career/Achievement.h"
#include "game/career/AchievementData.h"
#include "game/career/Career.h"
#include "game/core/Helper.h"
#include "game/frame/GameInput.h"
#include "game/frame/PlayerFeed.h"
#include "game/jobs/Order.h"
#include "game/minigames/PanelVulcanizationAir.h"
#include "game/minigames/RegisterMiniGames.h"
#include "game/minigames/Vulcanization.h"
#include "game/texts/Localization.h"
#include "game/ui/PanelQuestion.h"
#include "game/workshop/PanelLeftRepair.h"
#include "game/workshop/Workshop.h"
#include "game/workshop/BikeParts.h"
#include "game/ui/UiTestSupport.h"
#include "support/TempDir.h"

namespace {

// These tests drive the tyre game through real frames of 0.02 s: the fixture builds a workshop, a
// bike with an order and a small station, and hands them to the game through the Player statics.
// Each test opens the game, either plays it with injected mouse movement or writes mState directly
// to enter a stage, and then reads the game's fields and the panels. A full run goes from taking
// the tyre off, through a pause, to putting the new one on, then to the gauge, the move to the
// side view and the balancing. The mouse helpers need an open game, because they aim through the
// camera.
constexpr float kDt = 0.02f;

// A station built like the generated ones: the wheel lies flat under a camera pivot looking
// straight down; the side pivot is one metre to the side.
nlohmann::json StationJson() {
    using nlohmann::json;
    // Both wheels get the same thin box, 0.2 along x and 0.8 across. WheelUp's 90 degrees about z
    // turn the thin side upwards, so the camera one metre above sees the full face. KoloC_1 goes
    // with the order's C_1 and is the child with a collider; KoloCar_2 stands for another model.
    auto wheel = [](bool top) {
        json w = {{"name", "KoloC_1"},
                  {"components", json::array({{{"type", "BoxCollider"}, {"size", {0.2, 0.8, 0.8}}}})}};
        // Only the top wheel has a Tire child, since the tyre is taken off and put on in the top
        // view.
        if (top) w["children"] = json::array({{{"name", "Tire"}, {"pos", {0.0, 0.0, 0.0}}}});
        return json::array({w, {{"name", "KoloCar_2"}}});
    };
    // The lists are spelled json::array because a bare brace list of pairs that start with a
    // string would become an object instead.
    return {{"name", "Wulkanizacja1"},
            {"components", json::array({{{"type", "Vulcanization"}}})},
            {"children", json::array({
                {{"name", "PivotUp"}, {"pos", {0.0, 2.0, 0.0}}, {"rot", {90.0, 0.0, 0.0}}},
                {{"name", "PivotSide"}, {"pos", {1.0, 2.0, 0.0}}, {"rot", {90.0, 0.0, 0.0}}},
                {{"name", "WheelUp"}, {"pos", {0.0, 1.0, 0.0}}, {"rot", {0.0, 0.0, 90.0}}, {"children", wheel(true)}},
                {{"name", "WheelSide"}, {"pos", {1.0, 1.0, 0.0}}, {"children", wheel(false)}},
            })}};
}

class TyreGame : public InterfaceFixture {
protected:
    // The base fixture comes first, as the scene and panels must exist before anything is added to
    // them. A failed ASSERT here ends SetUp, and the test body is then not run.
    void SetUp() override {
        InterfaceFixture::SetUp();
        // The games' first-time tutorials were seen: they hold no input here.
        Player::mTutorialToolbox = Player::mTutorialVulcanization = Player::mTutorialRepair = true;
        Player::mTutorialComputer = Player::mTutorialAirConditioning = Player::mTutorialFanBelt = true;
        // The types are registered before the station is instantiated, because the template names
        // its components by text, such as "Vulcanization" and "BoxCollider".
        tv::RegisterPhysicsTypes();
        RegisterMiniGameTypes();
        Career::mVulcanizationSet = 1;
        // The last mouse position is static, so it is put off the screen to keep the previous
        // test's mouse out of this one.
        GameInput::mLastPosition = tv::Vec3(-1.0f);
        tv::Input::SetScreenSize(1280, 720);
        tv::Scene* scene = tv::SceneManager::ActiveScene();
        tv::SceneObject* cam = scene->CreateRoot("Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<tv::Camera>();
        // The camera starts away from both pivots, so a test can tell whether closing really
        // brought it back.
        cam->transform().localPosition = {3.0f, 4.0f, -5.0f};
        tv::SceneObject* light = scene->CreateRoot("VulcanizationLight");
        // The light starts disabled, so finding it enabled later shows that the game switched it
        // on.
        light->AddComponent<tv::Light>()->SetEnabled(false);
        tv::SceneObject* ws = scene->CreateRoot("Workshop");
        ws->CreateChild("W1_Marker_poz");
        Player::mWorkshop.Reset(ws->AddComponent<Workshop>());
        car = BuildFrontWheelBike();
        ASSERT_NE(car, nullptr);
        car->mOrder = std::make_shared<Order>();
        car->mOrder->mCar = CarState::C_1;
        Player::mCar.Reset(car);
        auto t = std::make_shared<tv::Template>();
        t->json = StationJson();
        tv::Resources::Put<tv::Template>("Prefabs/Tools/TyreTest", t);
        tv::SceneObject* station = tv::SceneLoader::Instantiate("Prefabs/Tools/TyreTest", ws);
        ASSERT_NE(station, nullptr);
        game = station->GetComponent<Vulcanization>();
        ASSERT_NE(game, nullptr);
        Player::mVulcanization.Reset(game);
        Frame();
    }
    // The tool set is static and several tests raise it, so it goes back to 1 here.
    void TearDown() override {
        Career::mVulcanizationSet = 1;
        InterfaceFixture::TearDown();
    }

    // The extra frame lets the opened game update once before any input arrives. A failed ASSERT
    // leaves only this helper, and the calling test goes on.
    void Open() {
        game->Show(nullptr);
        ASSERT_TRUE(game->IsOpen());
        Frame({}, kDt);
    }
    // Call this after Open: the wheel is projected through the camera, which stands elsewhere
    // until the game takes it over.
    tv::Vec2 Centre() const {
        return tv::Vec2(camera->WorldToScreenPoint(game->WheelUp->transform().position()));
    }
    // One frame with the mouse at `p`, held or not.
    void Mouse(const tv::Vec2& p, bool down) {
        Frame([&] {
            tv::Input::InjectMousePosition(p);
            tv::Input::InjectMouseButton(0, down);
        }, kDt);
    }
    // The mouse round the wheel's screen centre, clockwise for positive turns, then lifted.
    void Circle(float turns, int frames, float radius = 120.0f) {
        // The centre is read once, so all points lie on one circle. Frame 0 presses at the
        // right-hand edge, and each later frame moves by an equal step: half a turn in 30 frames
        // is 6 degrees a frame. The minus sign makes positive turns clockwise with y pointing up.
        const tv::Vec2 c = Centre();
        for (int k = 0; k <= frames; ++k) {
            const float a = -2.0f * 3.14159265f * turns * static_cast<float>(k) / static_cast<float>(frames);
            Mouse(c + radius * tv::Vec2(std::cos(a), std::sin(a)), true);
        }
        Mouse(c + radius * tv::Vec2(1.0f, 0.0f), false);
    }
    // Takes frames + 2 frames in all: frames + 1 with the button held, both ends included, and one
    // to lift it. Tests that count the slowing down rely on this number.
    void Stroke(const tv::Vec2& from, const tv::Vec2& to, int frames) {
        for (int k = 0; k <= frames; ++k) Mouse(from + (to - from) * (static_cast<float>(k) / frames), true);
        Mouse(to, false);
    }
    // A missing panel or label gives an empty string, so a comparison with a percentage fails
    // instead of crashing.
    std::string Progress() const {
        auto* left = Interface::mPanelLeftRepair.get();
        return left && left->mProgress ? left->mProgress->text : std::string();
    }
    bool GaugeShown() const {
        auto* air = Interface::mPanelVulcanizationAir.get();
        return air && air->gameObject()->activeSelf();
    }

    tv::Camera* camera = nullptr;
    SingleCar* car = nullptr;
    Vulcanization* game = nullptr;
};

// Taking off accepts clockwise turns, putting on accepts counter-clockwise ones, and the gauge
// stage accepts neither. Half a turn stays short of the full turn that would end a stage, so
// mState must not change.
TEST_F(TyreGame, OnlyTheTurnOfItsStageTurnsTheWheel) {
    struct Case {
        int state;
        float turns;
        bool turnsIt;
    };
    const Case cases[] = {{Vulcanization::TireOff, 0.5f, true},
                          {Vulcanization::TireOff, -0.5f, false},
                          {Vulcanization::TireOn, -0.5f, true},
                          {Vulcanization::TireOn, 0.5f, false},
                          {Vulcanization::Air, 0.5f, false},
                          {Vulcanization::Air, -0.5f, false}};
    for (const Case& c : cases) {
        Open();
        game->mState = c.state;
        Circle(c.turns, 30);
        SCOPED_TRACE(testing::Message() << "state " << c.state << " turns " << c.turns);
        EXPECT_EQ(game->mState, c.state);
        if (c.turnsIt) {
            // The first held frame only starts the gesture; the 30 that follow add 6 degrees each,
            // which makes 180.
            EXPECT_NEAR(game->mAngle, 180.0f, 1.0f);
            const float slide = glm::length(game->Tire->transform().localPosition - game->mTirePosition);
            EXPECT_NEAR(slide, 0.05f, 1e-3f) << "the tyre slides a tenth of a metre a turn";
        } else {
            EXPECT_EQ(game->mAngle, 0.0f);
        }
        // Hide sets the state and the angle back to zero, so the next case does not start from
        // this one's 180 degrees.
        game->Hide();
    }
}

TEST_F(TyreGame, AFullTurnOffPausesThenTheNewTyreGoesOnAndTheGaugeOpens) {
    Open();
    // 1.1 turns are 396 degrees in steps of 6.6, so 360 is passed at step 55. The spare frames
    // keep turning during the pause and must not disturb it.
    Circle(1.1f, 60);
    EXPECT_EQ(game->mState, Vulcanization::Pause);
    EXPECT_EQ(Progress(), "100%");
    // 26 frames are 0.52 s, enough for one timed step but not for two. The second batch then
    // carries NewTire on to TireOn.
    for (int i = 0; i < 26; ++i) Frame({}, kDt);
    EXPECT_EQ(game->mState, Vulcanization::NewTire);
    EXPECT_EQ(Progress(), "0%");
    for (int i = 0; i < 26; ++i) Frame({}, kDt);
    EXPECT_EQ(game->mState, Vulcanization::TireOn);
    Circle(-1.1f, 60);
    EXPECT_EQ(game->mState, Vulcanization::Air);
    EXPECT_TRUE(GaugeShown());
    EXPECT_EQ(Progress(), "100%");
    EXPECT_NEAR(glm::length(game->Tire->transform().localPosition - game->mTirePosition), 0.0f, 0.01f)
        << "the new tyre is back on the rim";
}

// From a to b is a quarter turn clockwise, the direction that counts in this stage. An angle still
// at zero therefore shows that the ended gesture left no starting point behind, not that the
// direction was refused.
TEST_F(TyreGame, HoldingStillEndsTheGestureAndOnlyColliderPressesStartOne) {
    Open();
    const tv::Vec2 c = Centre();
    const tv::Vec2 a = c + tv::Vec2(100.0f, 0.0f), b = c + tv::Vec2(0.0f, -100.0f);
    Mouse(a, true);
    EXPECT_TRUE(game->mRotating);
    Mouse(a, true);
    EXPECT_FALSE(game->mRotating) << "a frame without movement ends the gesture";
    Mouse(b, true);
    EXPECT_TRUE(game->mRotating);
    EXPECT_EQ(game->mAngle, 0.0f) << "the first moving frame of a new gesture adds nothing";
    Mouse(b, false);
    Mouse({2.0f, 2.0f}, true);
    // The second point moves the held mouse, which would set mRotating if the press at the corner
    // had been accepted.
    Mouse({5.0f, 40.0f}, true);
    EXPECT_FALSE(game->mRotating) << "a press on empty space starts no gesture";
    Mouse({5.0f, 40.0f}, false);
}

// The goal is read from the tool set when the game opens, so the set is changed before Open. Set 1
// needs five turns, sets 2 and 3 half as many.
TEST_F(TyreGame, TheToolSetSetsTheSpinThatFinishesBalancing) {
    struct Case {
        int set;
        float angle;
    };
    for (const Case& c : {Case{1, 1800.0f}, Case{2, 900.0f}, Case{3, 900.0f}}) {
        Career::mVulcanizationSet = c.set;
        Open();
        EXPECT_EQ(game->mBalancingAngle, c.angle) << "set " << c.set;
        game->Hide();
    }
}

// AirDone is called directly, without a gauge release. With set 3 it skips the side view and the
// balancing and closes the game, so that pass needs no Hide.
TEST_F(TyreGame, AirDoneMovesToTheSideOrFinishesAtOnceWithTheBestSet) {
    for (int set : {1, 3}) {
        Career::mVulcanizationSet = set;
        Open();
        game->mState = Vulcanization::Air;
        game->AirDone();
        if (set == 3) {
            EXPECT_FALSE(game->IsOpen());
            EXPECT_EQ(game->mState, Vulcanization::Finished);
            EXPECT_FALSE(Player::mMiniGame);
            continue;
        }
        EXPECT_EQ(game->mState, Vulcanization::ToSide);
        // The rotation is taken from the top pivot, because the camera should move to the side
        // without turning.
        const tv::Quat look = game->PivotUp->transform().rotation();
        for (int i = 0; i < 26; ++i) Frame({}, kDt);
        EXPECT_EQ(game->mState, Vulcanization::Balancing);
        EXPECT_LT(glm::length(camera->transform().position() - game->PivotSide->transform().position()), 1e-3f);
        // A quaternion and its negative describe the same rotation, so the absolute value of the
        // dot product is compared with 1.
        EXPECT_GT(std::fabs(glm::dot(camera->transform().rotation(), look)), 0.9999f) << "the top view's rotation";
        EXPECT_FALSE(game->WheelUp->activeSelf());
        EXPECT_TRUE(game->WheelSide->activeSelf());
        EXPECT_TRUE(game->mLight->enabled()) << "the first building lights the station";
        EXPECT_EQ(Progress(), "0%");
        game->Hide();
        EXPECT_FALSE(game->mLight->enabled());
    }
}

TEST_F(TyreGame, DownwardFlicksSpinTheWheelUpToTheCapAndUpwardOnesNeverBrake) {
    Open();
    game->mState = Vulcanization::Balancing;
    const tv::Vec2 c = Centre();
    // The stroke covers 500 pixels downwards, 50 a frame, enough to reach the cap of 400. The cap
    // still holds on the last moving frame; the lifting frame then takes off 40 * 0.02 = 0.8,
    // leaving 399.2.
    Stroke(c + tv::Vec2(0.0f, 150.0f), c - tv::Vec2(0.0f, 350.0f), 10);
    EXPECT_NEAR(game->mRotation, 400.0f - 40.0f * kDt, 1e-3f) << "capped, then slowing down";
    const float spinning = game->mRotation;
    Stroke(c - tv::Vec2(0.0f, 150.0f), c + tv::Vec2(0.0f, 150.0f), 10);
    // The upward stroke lasts 12 frames, 11 held and one lifted, so slowing down alone takes 12 *
    // 0.8 = 9.6 and leaves 389.6. Any braking by the mouse would make it less.
    EXPECT_NEAR(game->mRotation, spinning - 40.0f * kDt * 12, 1e-3f) << "only the slowing down";
    EXPECT_GT(game->mAngle, 0.0f);
    const std::string share = std::to_string(Helper::ToPercent(game->mAngle, 1800.0f)) + "%";
    EXPECT_EQ(Progress(), share);
}

TEST_F(TyreGame, BalancingToTheGoalFinishesTheWheel) {
    // Set 2 keeps the run short. From 400 degrees a second, losing 40 each second, its 900 degrees
    // take about 2.6 s or 130 frames, so 300 frames are ample. The 1800 of set 1 would need about
    // 340.
    Career::mVulcanizationSet = 2;
    Open();
    game->mState = Vulcanization::Balancing;
    game->mRotation = 400.0f;
    for (int i = 0; i < 300 && game->IsOpen(); ++i) Frame({}, kDt);
    EXPECT_FALSE(game->IsOpen());
    EXPECT_EQ(game->mState, Vulcanization::Finished);
}

TEST_F(TyreGame, ClosingInAnyStateDropsThePlayAndGivesTheViewBack) {
    // The shift makes this projection differ from the camera's own, so restoring a default one
    // would not pass the exact comparison below.
    const tv::Mat4 shifted = glm::translate(tv::Mat4(1.0f), tv::Vec3(0.2f, 0.0f, 0.0f)) * camera->projectionMatrix();
    for (int state : {0, 1, 3, 4, 5, 6}) {
        camera->SetProjectionMatrix(shifted);
        // The position is noted before Open, which moves the camera to the station.
        const tv::Vec3 where = camera->transform().position();
        Open();
        game->mState = state;
        game->mAngle = 100.0f;
        // Writing mState skips the step that normally opens the gauge, so it is shown by hand for
        // Hide to have something to close.
        if (state == Vulcanization::Air) Interface::mPanelVulcanizationAir->Show();
        Frame({}, kDt);
        game->Hide();
        // The gauge goes away with an animation, so its object is still active until this has run.
        Settle();
        SCOPED_TRACE(testing::Message() << "state " << state);
        EXPECT_EQ(game->mState, 0);
        EXPECT_EQ(game->mAngle, 0.0f);
        EXPECT_FALSE(GaugeShown());
        EXPECT_FALSE(Player::mMiniGame);
        EXPECT_FALSE(game->WheelUp->activeSelf());
        EXPECT_TRUE(car->gameObject()->activeSelf());
        EXPECT_LT(glm::length(camera->transform().position() - where), 1e-4f);
        EXPECT_TRUE(camera->hasCustomProjection()) << "the service's shifted projection is back";
        EXPECT_EQ(camera->projectionMatrix(), shifted);
    }
}

// Show must give up before it sets mMiniGame, or the player would be left in a game that is not
// open.
TEST_F(TyreGame, NoBikeOnTheLiftOpensNothing) {
    Player::mCar.Reset();
    game->Show(nullptr);
    EXPECT_FALSE(game->IsOpen());
    EXPECT_FALSE(Player::mMiniGame);
}

TEST_F(TyreGame, TheCoinSkipFinishesTheRunningGame) {
    // This is the entry the left panel uses for type "V". It is held by reference, and both
    // callbacks are checked before they are called.
    PanelLeftRepair::Game& skip = PanelLeftRepair::GameOf("V");
    ASSERT_TRUE(skip.running && skip.done);
    EXPECT_FALSE(skip.running());
    Open();
    EXPECT_TRUE(skip.running());
    EXPECT_EQ(Interface::mPanelLeftRepair->mType, "V");
    skip.done();
    EXPECT_FALSE(game->IsOpen());
    EXPECT_EQ(game->mState, Vulcanization::Finished);
}

// The coin question is modal, but the wheel spins on under it: a skip answered after the wheel
// finished by itself buys nothing and counts nothing again; too few coins say so.
TEST_F(TyreGame, TheCoinSkipActsOnlyOnTheGameStillOpen) {
    // A skip costs 2 coins and is paid only if the game is still open at the answer: 10 become 8,
    // while a single coin stays and the game goes on.
    struct Case {
        const char* name;
        bool finishesFirst;
        int coins;
        int paid;
        bool openAfter;
    } cases[] = {
        {"finished under the question", true, 10, 0, false},
        {"still open", false, 10, 2, false},
        {"too few coins", false, 1, 0, true},
    };
    tvtest::TempDir dir("tyreskip");
    const std::string oldPath = tv::Application::persistentDataPath;
    // Achievements are loaded with the data path pointing at the temporary folder, so the player's
    // own files stay out of the test.
    tv::Application::persistentDataPath = dir.slash();
    AchievementData::Init();
    Achievement::Load();
    InstallPlayerFeed();
    Career::mVulcanizationSet = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player::mCoins = c.coins;
        // The count runs on through the cases, so each one compares with its own starting value.
        const int64_t counted = Achievement::mVulcanized->mCount;
        Open();
        game->mState = Vulcanization::Balancing;
        // At 400 the wheel reaches the goal while the question is up; at 0 it stands still and the
        // game stays open until the answer.
        game->mRotation = c.finishesFirst ? 400.0f : 0.0f;
        PanelLeftRepair* left = Interface::mPanelLeftRepair.get();
        PanelQuestion* q = Interface::mPanelQuestion.get();
        left->onCoins();
        Settle();
        ASSERT_TRUE(q->IsListed());
        for (int i = 0; i < 300 && c.finishesFirst && game->IsOpen(); ++i) Frame({}, kDt);
        // The two flags must be opposites: the game is closed exactly when the wheel was meant to
        // finish first.
        EXPECT_NE(game->IsOpen(), c.finishesFirst);
        q->OnYes();
        Settle();
        EXPECT_EQ(Player::mCoins, c.coins - c.paid);
        EXPECT_EQ(game->IsOpen(), c.openAfter);
        EXPECT_EQ(Achievement::mVulcanized->mCount, counted + (c.openAfter ? 0 : 1));
        EXPECT_EQ(q->IsListed(), c.openAfter);
        if (c.openAfter) {
            EXPECT_EQ(q->mQuestion->text, Localization::Get(static_cast<TranslateState>(52)));
            // Without this check, two empty strings would pass the comparison above.
            EXPECT_NE(q->mQuestion->text, "");
            // This second answer dismisses the notice about too few coins, so the panel is free
            // again.
            q->OnYes();
            Settle();
            game->Hide();
        }
        // Done acts once per opening.
        game->Done();
        // In the last case the game was closed by Hide without finishing, and a late Done must not
        // count that either.
        EXPECT_EQ(Achievement::mVulcanized->mCount, counted + (c.openAfter ? 0 : 1));
    }
    Player::feed = nullptr;
    // The path is put back before the temporary folder's object goes out of scope.
    tv::Application::persistentDataPath = oldPath;
}

}  // namespace
