/*
 * Builds the scene the computer and air-conditioning tests share and drives it with a simulated
 * mouse. A derived SetUp calls Open with its prefab, which brings up the interface, registers the
 * component types, creates camera, workshop, bike and damaged part, and instantiates the game
 * last. Tests then show the game on `unit` and use the mouse helpers, each of which runs frames of
 * length dt. For the view checks ShiftProjection must come before the game opens and
 * ExpectViewBack after it closes.
 */
#pragma once
// The workshop interface, a camera, the workshop and a small bike on the lift, with a part
// outside the catalogue for the computer and air-conditioning games to repair.
#include "../ui/UiTestSupport.h"
#include "../workshop/BikeParts.h"

#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/core/Content.h"
#include "game/jobs/Order.h"
#include "game/minigames/RegisterMiniGames.h"
#include "game/ui/PanelQuestion.h"
#include "game/ui/PanelTop.h"
#include "game/vehicles/CarData.h"
#include "game/vehicles/UnitData.h"
#include "game/workshop/PanelDetached.h"
#include "game/workshop/PanelLeftRepair.h"
#include "game/workshop/PanelRightSingle.h"
#include "game/workshop/RegisterWorkshop.h"
#include "game/workshop/SingleCar.h"
#include "game/workshop/Unit.h"
#include "game/workshop/Workshop.h"

#include <memory>
#include <string>

class MiniGameScene : public InterfaceFixture {
protected:
    static void SetUpTestSuite() {
        tv::Log::SetEcho(false);
        CarData::Init();
    }

    // `game` is the template path; `pos`/`rot` its place, as in the workshop scene.
    void Open(const std::string& game, const std::string& row, tv::Vec3 pos, tv::Vec3 rot) {
        // The base SetUp comes first, since the later steps add to its active scene. Open takes
        // the place of a SetUp override, as the prefab and its position differ between the games.
        InterfaceFixture::SetUp();
        // The games' first-time tutorials were seen: they hold no input here.
        Player::mTutorialToolbox = Player::mTutorialVulcanization = Player::mTutorialRepair = true;
        // A test that wants a tutorial sets its flag back to false after Open and before showing
        // the game.
        Player::mTutorialComputer = Player::mTutorialAirConditioning = Player::mTutorialFanBelt = true;
        tv::Physics::Reset();
        tv::RegisterPhysicsTypes();
        RegisterWorkshopTypes();
        // Types are registered before Instantiate below, which has to create the prefab's
        // components from them.
        RegisterMiniGameTypes();
        Content::Init();
        // A fixed seed makes random choices repeat from run to run; a test may seed again for its
        // own sequence.
        tv::Random::Seed(7);
        tv::Scene* scene = tv::SceneManager::ActiveScene();
        scene->CreateRoot("Pool");
        camera = scene->CreateRoot("Camera");
        camera->tag = "MainCamera";
        cam = camera->AddComponent<tv::Camera>();
        cam->fieldOfView = 56.0f;  // as in the workshop scene
        cam->nearClipPlane = 0.1f;
        cam->farClipPlane = 60.0f;
        camera->transform().localPosition = {2.6f, 1.4f, -2.35f};
        workshop = scene->CreateRoot("Workshop")->AddComponent<Workshop>();
        car = BuildFrontWheelBike();
        ASSERT_NE(car, nullptr);
        Player::mCar.Reset(car);
        // The fixture owns the data, while the unit keeps a plain pointer to it, so it must live
        // as long as the unit is in use.
        data = std::make_unique<UnitData>(row, "", "", "", 1, 100, "X1", TranslateState::None, "");
        unitObject = scene->CreateRoot(row);
        unit = unitObject->AddComponent<Unit>();
        unit->mData = data.get();
        unit->mOrderUnit = std::make_shared<OrderUnit>(data.get());
        // A damaged part at 30 and Red. Tests tell the outcomes apart by these: cancelling keeps
        // both, a repair turns the part Green.
        unit->mOrderUnit->mStatus = 30;
        unit->mOrderUnit->mStatusType = UnitStatus::Red;
        root = tv::SceneLoader::Instantiate(game);
        ASSERT_NE(root, nullptr) << game;
        root->transform().localPosition = pos;
        root->transform().SetLocalEulerAngles(rot);
        // One frame passes before the derived SetUp looks the game up through Player.
        Frame();
    }

    void TearDown() override {
        // The handler is static and was set by a game of this scene, so it is dropped before the
        // scene goes; a later test could otherwise call into it.
        PanelRightSingle::onClick = nullptr;
        Player::mCar.Reset();
        InterfaceFixture::TearDown();
        tv::Physics::Reset();
    }

    // The camera's view as the service left it: a shifted projection that the game must give back.
    void ShiftProjection() {
        tv::Mat4 m = cam->projectionMatrix();
        // A plain perspective matrix has zero in this entry, so a game that merely reset the
        // projection instead of restoring the saved one would be caught.
        m[2][1] = 0.2f;
        cam->SetProjectionMatrix(m);
        savedProjection = m;
        savedPosition = camera->transform().position();
        savedRotation = camera->transform().rotation();
    }
    void ExpectViewBack() const {
        EXPECT_FALSE(cam->orthographic);
        EXPECT_TRUE(cam->hasCustomProjection());
        // Compared exactly: the game has to keep the old view and put it back, not work it out
        // again.
        EXPECT_EQ(cam->projectionMatrix(), savedProjection);
        EXPECT_EQ(camera->transform().position(), savedPosition);
        EXPECT_EQ(camera->transform().rotation(), savedRotation);
    }
    std::string Progress() const {
        auto* left = Interface::mPanelLeftRepair.get();
        // With the panel or its text missing the result is empty, so a comparison fails instead of
        // the test crashing.
        return left && left->mProgress ? left->mProgress->text : std::string();
    }
    bool TopBarLocked() const {
        auto* top = Interface::mPanelTop.get();
        return top && top->mBlockForce == 2;
    }
    // The coin skip as the player takes it: the panel's coin button, then Yes.
    void SkipForCoins() {
        auto* left = Interface::mPanelLeftRepair.get();
        ASSERT_NE(left, nullptr);
        left->onCoins();
        auto* q = Interface::mPanelQuestion.get();
        // The question must be on screen before Yes is given; otherwise the answer would go to
        // nothing.
        ASSERT_TRUE(q && q->IsListed());
        q->OnYes();
    }

    // The mouse, one frame per call.
    void Press(tv::Vec2 at) {
        // Position and button change in the same frame, so the press lands at `at` and not where
        // the mouse was before.
        Frame([at] {
            tv::Input::InjectMousePosition(at);
            tv::Input::InjectMouseButton(0, true);
        }, dt);
    }
    void MoveTo(tv::Vec2 at) {
        // The button is left as it is: after Press this is a drag, after Release a plain move.
        Frame([at] { tv::Input::InjectMousePosition(at); }, dt);
    }
    void Release() {
        Frame([] { tv::Input::InjectMouseButton(0, false); }, dt);
    }
    void Hold(int frames) {
        for (int i = 0; i < frames; ++i) Frame({}, dt);
    }
    tv::Vec2 ScreenOf(const tv::Vec3& world) const {
        // Uses the camera as it stands now, so points worked out before a game opens do not fit
        // its view.
        const tv::Vec3 s = cam->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    // The length of a mouse-helper frame; expected amounts in the tests are worked out from it, so
    // changing it changes them.
    float dt = 0.025f;
    tv::SceneObject* camera = nullptr;
    tv::Camera* cam = nullptr;
    Workshop* workshop = nullptr;
    SingleCar* car = nullptr;
    std::unique_ptr<UnitData> data;
    tv::SceneObject* unitObject = nullptr;
    Unit* unit = nullptr;
    tv::Mat4 savedProjection{1.0f};
    tv::Vec3 savedPosition{0.0f};
    tv::Quat savedRotation{1.0f, 0.0f, 0.0f, 0.0f};
};
