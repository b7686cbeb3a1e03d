// The wrench game and the wrench cabinet in a small workshop: the interface, a C_1 front wheel on
// the lift, the generated bolt view and a cabinet.
#include "../ui/UiTestSupport.h"
#include "../workshop/BikeParts.h"

#include "engine/assets/Resources.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/career/Career.h"
#include "game/core/Content.h"
#include "game/core/SharedTypes.h"
#include "game/jobs/Order.h"
#include "game/jobs/OrderBoard.h"
#include "game/minigames/RegisterMiniGames.h"
#include "game/minigames/ToolScrew.h"
#include "game/minigames/Toolbox.h"
#include "game/ui/PanelInfo.h"
#include "game/ui/PanelTop.h"
#include "game/vehicles/CarData.h"
#include "game/vehicles/ServiceData.h"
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

// Three static helpers are checked from tables, with no scene and no fixture, so this part also
// runs where the generated content is absent. Each row streams its own input, so a failure names
// the row and not just the line.
TEST(WrenchRules, TurnGoalsAngleOfAMoveAndWrenchNames) {
    // The second argument comes back unchanged for a set outside 1 to 3. 99 is not one of the
    // three goals, so the rows for 0, 4 and -1 show that a foreign set keeps the value handed in.
    // Within the range, one set higher saves half a turn: 720, 540, 360 degrees.
    const struct { int set; float goal; } goals[] = {{1, 720}, {2, 540}, {3, 360}, {0, 99}, {4, 99}, {-1, 99}};
    for (const auto& g : goals) EXPECT_FLOAT_EQ(ToolScrew::AngleCompleteFor(g.set, 99.0f), g.goal) << g.set;

    // Both points are taken from the origin and count by direction alone: {0, 2} points to 90
    // degrees and {-3, 0} to 180, so the move gives 90 although the lengths are 2 and 3.
    const struct { tv::Vec2 begin, end; float degrees; } moves[] = {
        {{1, 0}, {0, 1}, 90},       // a quarter counter-clockwise (screen y up)
        {{1, 0}, {0, -1}, 0},       // a quarter clockwise counts nothing
        {{0, 2}, {-3, 0}, 90},      // lengths do not matter
        {{1, 0}, {-1, 0}, 180},     // straight across counts as counter-clockwise
        {{1, 0}, {1, 0}, 0},        // no move
        {{0, 0}, {0, 1}, 0},        // the centre itself has no direction
        {{1, 0}, {0, 0}, 0},
    };
    for (const auto& m : moves)
        EXPECT_NEAR(ToolScrew::CounterClockwiseAngle(m.begin, m.end), m.degrees, 1e-3f)
            << m.begin.x << "," << m.begin.y << " -> " << m.end.x << "," << m.end.y;

    // The lookup wants the exact object name, so a leading zero, a size that is not in the set, an
    // empty name and another collider's name give None. The sign's texture further down spells
    // size 8 as KluczPlaski_08, so texture names and wrench names must not be mixed.
    const struct { const char* name; WrenchState value; } names[] = {
        {"KluczPlaski_6", WrenchState::Normal_6},        {"KluczPlaski_14", WrenchState::Normal_14},
        {"KluczNasadowy_11", WrenchState::Socket_11},    {"KluczNasadowy_17", WrenchState::Socket_17},
        {"KluczNasadowy_19", WrenchState::Socket_19},    {"Kolizja", WrenchState::None},
        {"KluczPlaski_06", WrenchState::None},           {"KluczPlaski_7", WrenchState::None},
        {"", WrenchState::None},                         {"WallLeft", WrenchState::None},
    };
    for (const auto& n : names) EXPECT_EQ(Toolbox::WrenchOf(n.name), static_cast<int>(n.value)) << n.name;
}

namespace {

// Fixture that puts a bike with an order, the bolt view and the cabinet into one scene and
// publishes them through statics of Player and OrderLift. Those statics outlive the scene, so
// whatever SetUp sets there needs a matching step in TearDown.
class WrenchGame : public InterfaceFixture {
protected:
    static void SetUpTestSuite() {
        tv::Log::SetEcho(false);
        CarData::Init();
        ServiceData::Init();
    }

    // The component types are registered before the prefabs are instantiated, because components
    // such as Toolbox are fetched from the new objects straight away.
    void SetUp() override {
        InterfaceFixture::SetUp();
        RegisterWorkshopTypes();
        RegisterMiniGameTypes();
        tv::RegisterPhysicsTypes();
        Content::Init();
        // A skip or a failed ASSERT here leaves SetUp at once and the test body does not run, but
        // googletest still calls TearDown. TearDown therefore has to cope with a scene that was
        // built halfway, where car is still null.
        if (!tv::Resources::Load<tv::Template>("Prefabs/MiniGames/ToolScrew")) GTEST_SKIP() << "no generated content";
        tv::Scene* scene = tv::SceneManager::ActiveScene();
        scene->CreateRoot("Pool");
        tv::SceneObject* cameraObject = scene->CreateRoot("Camera");
        cameraObject->tag = "MainCamera";
        camera = cameraObject->AddComponent<tv::Camera>();
        // The camera starts well away from the bolt view at {0, 0.75, 0}, so a move to the pivot
        // and back can be told from a camera that stood still.
        camera->transform().SetPosition({2.6f, 1.4f, -2.35f});
        workshop = scene->CreateRoot("Workshop")->AddComponent<Workshop>();
        car = BuildFrontWheelBike();
        ASSERT_NE(car, nullptr);
        // One order is shared by the fixture, the lift and the bike.
        order = std::make_shared<Order>();
        order->mCar = CarState::C_1;
        OrderLift::mOrder = order;
        Player::mCar.Reset(car);
        car->SetOrder(order);
        // Owning cabinet 2 is what makes the tests expect a goal of 540 degrees and the second
        // wrench model. It has to be set before a test calls Show.
        Career::mToolboxSet = 2;
        tv::SceneObject* view = tv::SceneLoader::Instantiate("Prefabs/MiniGames/ToolScrew");
        ASSERT_NE(view, nullptr);
        view->transform().SetPosition({0, 0.75f, 0});
        view->transform().SetLocalEulerAngles({-90, 0, 0});
        // The cabinet is a child of the workshop object, so it is active in the scene only while
        // that object is.
        tv::SceneObject* cabinet = tv::SceneLoader::Instantiate("Prefabs/Tools/Narzedzia2", workshop->gameObject());
        ASSERT_NE(cabinet, nullptr);
        cabinet->transform().SetPosition({-6.9f, 0, 2.8f});
        Player::mToolbox.Reset(cabinet->GetComponent<Toolbox>());
        // Nothing in SetUp assigns Player::mToolScrew, so instantiating the view has to publish
        // it. The cabinet, in contrast, is set by hand above.
        game = Player::mToolScrew.get();
        box = Player::mToolbox.get();
        ASSERT_TRUE(game && box);
        Frame();
    }

    // The game's own statics are cleared before the base class takes the scene down, so no later
    // test can reach this bike or this back button callback through them.
    void TearDown() override {
        OrderLift::RemoveCar();
        PanelDetached::RemoveAll();
        PanelRightSingle::onClick = nullptr;
        Player::mCar.Reset();
        Career::mToolboxSet = 1;
        InterfaceFixture::TearDown();
    }

    Unit* Part(const std::string& name) const { return CarBuilder::GetUnit(car->mUnits, name); }
    // A null reference counts as off. The object's own flag is read, so a hidden parent does not
    // matter here.
    static bool On(const tv::Ref<tv::SceneObject>& o) { return o && o->activeSelf(); }
    // Gives the name of the texture on the sign, or an empty string without a material or texture,
    // so a blank sign fails the comparison with a readable message.
    std::string Sign() const {
        auto m = game->mWrenchNumber->GetComponent<tv::MeshRenderer>()->sharedMaterial();
        return m && m->mainTexture ? m->mainTexture->name : std::string();
    }
    // Gives the 1-based place of the one active child, 0 when none is active and -1 when several
    // are. Children off, on, off give 2; with on, on, off the second active one turns 1 into -1,
    // and it stays -1 from there.
    int ModelShown(const tv::Ref<tv::SceneObject>& wrench) const {
        int number = 0, shown = 0;
        for (const auto& c : wrench->children()) {
            ++number;
            if (c->activeSelf()) shown = shown ? -1 : number;
        }
        return shown;
    }
    // False also covers a wrench that is missing or has no collider, so a false result proves
    // something only beside a true one for the same name, as in the cabinet test.
    bool WrenchCollider(int drawer, const char* name) const {
        tv::SceneObject* w = box->Drawers[drawer]->Find(name);
        return w && w->GetComponent<tv::BoxCollider>() && w->GetComponent<tv::BoxCollider>()->enabled();
    }

    tv::Camera* camera = nullptr;
    Workshop* workshop = nullptr;
    SingleCar* car = nullptr;
    std::shared_ptr<Order> order;
    ToolScrew* game = nullptr;
    Toolbox* box = nullptr;
};

}  // namespace

// The sign, the ghost and the wrench follow the part's wrench and the cabinet owned; the view is
// orthographic around the bolt; closing gives back the service projection and keeps the mark.
TEST_F(WrenchGame, ShowPicksTheSizeAndClosingGivesTheViewBack) {
    // One part takes an open wrench and the other a socket, so both families of ghosts and
    // wrenches are covered. The second row also starts from whatever closing the first one left
    // behind.
    const struct { const char* part; const char* sign; bool socket; } cases[] = {
        {"C1_K1_Szczeki", "KluczPlaski_08", false},
        {"C1_K1_Kolo", "KluczNasadowy_17", true},
    };
    // The shift of 0.2 multiplied into the perspective cannot be rebuilt from a field of view and
    // an aspect, so getting this matrix back proves that it was stored.
    const tv::Mat4 shifted = tv::math::Perspective(56.0f, 1.6f, 0.1f, 60.0f) * tv::math::TRS({0.2f, 0, 0}, {1, 0, 0, 0}, tv::Vec3(1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        camera->SetProjectionMatrix(shifted);
        const tv::Vec3 pose = camera->transform().position();
        Unit* unit = Part(c.part);
        ASSERT_NE(unit, nullptr);
        unit->mDetachByWrench = true;
        game->Show(unit);
        EXPECT_TRUE(game->mOpen && game->enabled() && Player::mMiniGame);
        EXPECT_TRUE(camera->orthographic);
        EXPECT_FLOAT_EQ(camera->orthographicSize, 0.5f);
        // A custom matrix left in place could hide the orthographic setting, so it has to be gone
        // while the bolt is in view.
        EXPECT_FALSE(camera->hasCustomProjection());
        EXPECT_NEAR(glm::distance(camera->transform().position(), game->mPivot->transform().position()), 0.0f, 1e-5f);
        EXPECT_EQ(Sign(), c.sign);
        EXPECT_TRUE(On(game->mWrenchNumber));
        EXPECT_EQ(On(game->mWrenchSocketSet), c.socket);
        EXPECT_EQ(On(game->mWrenchSet), !c.socket);
        // Before a wrench is chosen the sign and one ghost are shown; the wrenches themselves stay
        // off until ShowWithWrench accepts one.
        EXPECT_FALSE(On(game->mWrench) || On(game->mWrenchSocket));
        EXPECT_FLOAT_EQ(game->mAngleComplete, 540.0f);
        EXPECT_EQ(Interface::mPanelLeftRepair->mType, "S");
        EXPECT_EQ(Interface::mPanelTop->mBlockForce, 2);
        EXPECT_FALSE(car->gameObject()->activeSelf());
        // During the game the workshop's object is active but its component is disabled. Outside
        // it the two are the other way round, which the checks after the back button confirm.
        EXPECT_TRUE(workshop->gameObject()->activeSelf() && !workshop->enabled());

        game->ShowWithWrench(Toolbox::WrenchOf(c.socket ? "KluczNasadowy_17" : "KluczPlaski_8"));
        const tv::Ref<tv::SceneObject>& wrench = c.socket ? game->mWrenchSocket : game->mWrench;
        EXPECT_TRUE(On(wrench));
        EXPECT_EQ(ModelShown(wrench), 2) << "only the wrench of cabinet 2";
        EXPECT_FALSE(On(game->mWrenchNumber) || On(game->mWrenchSet) || On(game->mWrenchSocketSet));

        PanelRightSingle::onClick();  // the back button
        EXPECT_FALSE(game->mOpen || game->enabled() || Player::mMiniGame);
        EXPECT_FALSE(game->gameObject()->activeSelf());
        // The bolt was not turned, so leaving must neither take the part off nor clear the mark
        // set before Show.
        EXPECT_TRUE(unit->mDetachByWrench) << "the part keeps its mark";
        EXPECT_TRUE(unit->mAttached);
        EXPECT_TRUE(car->gameObject()->activeSelf());
        EXPECT_FALSE(workshop->gameObject()->activeSelf());
        EXPECT_TRUE(workshop->enabled());
        EXPECT_FALSE(camera->orthographic);
        ASSERT_TRUE(camera->hasCustomProjection()) << "the shifted service projection comes back";
        // The matrix is compared exactly because it should be the stored one, while the position
        // gets a small tolerance.
        EXPECT_EQ(camera->projectionMatrix(), shifted);
        EXPECT_NEAR(glm::distance(camera->transform().position(), pose), 0.0f, 1e-5f);
        EXPECT_EQ(Interface::mPanelTop->mBlockForce, 0);
        EXPECT_EQ(car->mSelectedUnit.get(), unit);
        Settle();
    }
}

// A wrong wrench (or none) brings the notice over the ghost; closing it keeps the bar locked, and
// closing the game twice or answering after it closed changes nothing.
TEST_F(WrenchGame, WrongWrenchNoticeKeepsTheBarLocked) {
    Unit* shoes = Part("C1_K1_Szczeki");
    ASSERT_NE(shoes, nullptr);
    shoes->mDetachByWrench = true;
    game->Show(shoes);
    PanelInfo* info = Interface::mPanelInfo.get();
    ASSERT_NE(info, nullptr);
    // The three wrong answers are no wrench at all, the right kind in size 10 where the part needs
    // 8, and the other kind.
    for (int wrench : {0, Toolbox::WrenchOf("KluczPlaski_10"), Toolbox::WrenchOf("KluczNasadowy_11")}) {
        SCOPED_TRACE(wrench);
        game->ShowWithWrench(wrench);
        EXPECT_TRUE(info->IsListed());
        // A refused wrench does not end the game: ghost and sign stay, so another can be chosen.
        EXPECT_TRUE(On(game->mWrenchSet) && On(game->mWrenchNumber));
        EXPECT_FALSE(On(game->mWrench));
        EXPECT_TRUE(camera->orthographic);
        info->onClick();
        Settle();
        EXPECT_FALSE(info->IsListed());
        // The game goes on under the notice, so closing the notice must not release the lock that
        // the game took.
        EXPECT_EQ(Interface::mPanelTop->mBlockForce, 2);
    }
    game->Hide();
    game->Hide();
    // If the second Hide released the bar once more, the value would move away from 0.
    EXPECT_EQ(Interface::mPanelTop->mBlockForce, 0);
    game->ShowWithWrench(Toolbox::WrenchOf("KluczPlaski_8"));
    game->ShowedInfoWrenchNotCorrect();
    EXPECT_FALSE(game->gameObject()->activeSelf());
    EXPECT_EQ(Interface::mPanelTop->mBlockForce, 0) << "no lock without a running game";
    EXPECT_FALSE(PanelLeftRepair::GameOf("S").running());
}

// Drawers toggle one at a time, glide a sixth of the way per 1/60 s frame, expose their wrenches
// only while open, freeze while the cabinet is held, and snap shut on Hide.
TEST_F(WrenchGame, CabinetDrawersToggleGlideAndSnapShut) {
    box->Show();
    EXPECT_TRUE(box->enabled());
    EXPECT_NEAR(glm::distance(camera->transform().position(), box->Pivot->transform().position()), 0.0f, 1e-5f);
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(box->DrawersCollider[i]->GetComponent<tv::BoxCollider>()->enabled());
    // With the drawers shut, their fronts take taps and this wrench inside does not.
    EXPECT_FALSE(WrenchCollider(0, "KluczPlaski_8"));

    box->SetDrawer(0);
    EXPECT_TRUE(box->mDrawersState[0]);
    EXPECT_TRUE(WrenchCollider(0, "KluczPlaski_8"));
    EXPECT_FALSE(box->DrawersCollider[0]->GetComponent<tv::BoxCollider>() == nullptr);
    // Opening drawer 1 has to shut drawer 0 and switch off its wrenches in the same call, without
    // waiting for a frame.
    box->SetDrawer(1);
    EXPECT_FALSE(box->mDrawersState[0]);
    EXPECT_TRUE(box->mDrawersState[1]);
    EXPECT_FALSE(WrenchCollider(0, "KluczPlaski_8"));
    EXPECT_TRUE(WrenchCollider(1, "KluczNasadowy_17"));
    // No frame has run since SetDrawer, so this checks where the camera is to go and not where it
    // is.
    EXPECT_NEAR(glm::distance(box->mCameraPosition, box->DrawersPivot[1]->transform().position()), 0.0f, 1e-5f);

    const float closed = box->mDrawersPosition[1].x;
    Frame({}, 1.0f / 60.0f);
    // The full travel is 0.6, so the first frame of 1/60 s moves the drawer by a sixth of it, 0.1.
    EXPECT_NEAR(box->Drawers[1]->transform().localPosition.x - closed, 0.1f, 1e-3f);
    box->mCanUse = false;
    for (int i = 0; i < 5; ++i) Frame({}, 1.0f / 60.0f);
    EXPECT_NEAR(box->Drawers[1]->transform().localPosition.x - closed, 0.1f, 1e-3f) << "held still";
    box->mCanUse = true;
    // A sixth per 1/60 s is a rate of 10 per second, so a frame of one second would ask for ten
    // times the way. The step has to be capped, and the drawer stops at 0.6.
    Frame({}, 1.0f);  // a long frame does not overshoot
    EXPECT_NEAR(box->Drawers[1]->transform().localPosition.x - closed, 0.6f, 1e-4f);

    box->SetDrawer(1);
    EXPECT_FALSE(box->mDrawersState[1]);
    EXPECT_NEAR(glm::distance(box->mCameraPosition, box->Pivot->transform().position()), 0.0f, 1e-5f);
    // Drawer 0 is left open so that Hide has something to shut. The indices 5 and -1 lie outside
    // the two drawers and must do no harm.
    box->SetDrawer(0);
    box->SetDrawer(5);
    box->SetDrawer(-1);
    box->Hide();
    EXPECT_FALSE(box->enabled());
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(box->mDrawersState[i]);
        // No frame runs between Hide and this check, so drawer 1, still standing at 0.6, must be
        // put back by Hide itself; a glide would fail here.
        EXPECT_FLOAT_EQ(box->Drawers[i]->transform().localPosition.x, box->mDrawersPosition[i].x);
        EXPECT_FALSE(box->DrawersCollider[i]->GetComponent<tv::BoxCollider>()->enabled());
    }
    EXPECT_FALSE(WrenchCollider(0, "KluczPlaski_8"));
}
