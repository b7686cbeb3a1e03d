// The fan-belt game's rules on a small pulley set built for the test: which axle takes a dropped
// roll, the drag by the pointer, the progress, the finish and the back button.
#include "../ui/UiTestSupport.h"
#include "../workshop/BikeParts.h"

#include "engine/assets/Resources.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Content.h"
#include "game/jobs/Order.h"
#include "game/minigames/FanBeltGame.h"
#include "game/minigames/RegisterMiniGames.h"
#include "game/vehicles/CarData.h"
#include "game/workshop/PanelLeftRepair.h"
#include "game/workshop/RegisterWorkshop.h"
#include "game/workshop/SingleCar.h"
#include "game/workshop/Unit.h"

#include <memory>
#include <string>

namespace {

using tv::Vec3;
using nlohmann::json;

// A roll is a white box 0.06 wide with a solid collider of the same width, so the pointer can hit
// it. White is the colour the tests expect again after a drop.
json Roll(const std::string& name, float x, float z) {
    return {{"name", name},
            {"pos", {x, 0.0, z}},
            {"components",
             {{{"type", "MeshRenderer"}, {"mesh", "box"}, {"material", {{"color", {1, 1, 1, 1}}}}},
              {{"type", "BoxCollider"}, {"size", {0.06, 0.01, 0.06}}}}}};
}

// A drop zone 0.1 wide round the axle, reaching up towards the camera.
json Axle(const std::string& name, float x, float z) {
    // The box is 8 high with its centre at 4, so it spans heights 0 to 8 above the axle. A roll
    // lifted towards the camera during a drag is still inside it when dropped.
    return {{"name", name},
            {"pos", {x, 0.0, z}},
            {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"center", {0, 4, 0}}, {"size", {0.1, 8, 0.1}}}}}};
}

// Three axles overlap round x 0 (Os_B, then Os_A, then Zapas_A in child order); each roll lies in
// its axle's row to the right. The game looks down from 10 above the board at (50, 0, 0).
json Template() {
    // With a half width of 0.05, Os_B covers x from -0.05 to 0.05, Os_A from -0.03 to 0.07 and
    // Zapas_A from -0.02 to 0.08. The drop cases below pick their x values from these ranges.
    // Zapas_A is a second axle ending in A, so there are five axles for four rolls.
    json set = {{"name", "RolkiC_1"},
                {"children",
                 {{{"name", "Os"},
                   {"children",
                    {Axle("Os_B", 0.0f, 0.0f), Axle("Os_A", 0.02f, 0.0f), Axle("Zapas_A", 0.03f, 0.0f),
                     Axle("Os_C", -0.2f, 0.12f), Axle("Os_D", -0.2f, -0.12f)}}},
                  {{"name", "Rolki"},
                   {"children",
                    {Roll("Rolka_A", 0.2f, 0.0f), Roll("Rolka_B", 0.3f, 0.0f), Roll("Rolka_C", 0.2f, 0.12f),
                     Roll("Rolka_D", 0.2f, -0.12f)}}}}}};
    // The root is turned 90 degrees to look down, and the set's holder is turned back by -90 and
    // placed 10 ahead. The two cancel out: the board lies at world height 0 with its x and z along
    // the world's. The second holder stands for another model, which must stay hidden.
    return {{"name", "FanBeltGame"},
            {"pos", {50, 10, 0}},
            {"rot", {90, 0, 0}},
            {"components", {{{"type", "FanBeltGame"}}}},
            {"children",
             {{{"name", "RolkiCar_2"}, {"children", {{{"name", "RolkiCar_2"}}}}},
              {{"name", "RolkiC_1"}, {"pos", {0, 0, 10}}, {"rot", {-90, 0, 0}}, {"children", {set}}}}}};
}

// Builds a bike with one worn part, a camera in an ordinary perspective view and the small pulley
// game, all joined through Player. Tests open the game with Show for that part, then either inject
// pointer input or call the game directly.
class FanBelt : public InterfaceFixture {
protected:
    void SetUp() override {
        InterfaceFixture::SetUp();
        // The games' first-time tutorials were seen: they hold no input here.
        Player::mTutorialToolbox = Player::mTutorialVulcanization = Player::mTutorialRepair = true;
        Player::mTutorialComputer = Player::mTutorialAirConditioning = Player::mTutorialFanBelt = true;
        tv::RegisterPhysicsTypes();
        RegisterWorkshopTypes();
        RegisterMiniGameTypes();
        CarData::Init();
        Content::Init();
        tv::Scene* scene = tv::SceneManager::ActiveScene();
        scene->CreateRoot("Pool");
        tv::SceneObject* camObj = scene->CreateRoot("Camera");
        camObj->tag = "MainCamera";
        camObj->transform().localPosition = {1.0f, 1.5f, -2.0f};
        camObj->transform().SetLocalEulerAngles({8.0f, 10.0f, 0.0f});
        cam = camObj->AddComponent<tv::Camera>();
        car = BuildFrontWheelBike();
        ASSERT_NE(car, nullptr);
        car->mOrder = std::make_shared<Order>();
        // The model in the order decides which set opens, here RolkiC_1.
        car->mOrder->mCar = CarState::C_1;
        Player::mCar.Reset(car);
        unit = CarBuilder::GetUnit(car->mUnits, "C1_S_Gaznik");
        ASSERT_NE(unit, nullptr);
        unit->mOrderUnit = std::make_shared<OrderUnit>(unit->mData);
        // The part starts half worn and yellow, so a finished game shows as green at 100 and an
        // abandoned one as no change.
        unit->mOrderUnit->mStatus = 50;
        unit->mOrderUnit->mStatusType = UnitStatus::Yellow;
        game = tv::SceneLoader::InstantiateJson(Template(), nullptr, "FanBeltGame")->GetComponent<FanBeltGame>();
        ASSERT_NE(game, nullptr);
        // One frame passes before any test body, and the game has to be hidden after it.
        Frame();
    }
    void TearDown() override {
        // A test may end with the mouse button still held, as the one that closes the game in
        // mid-drag does. Clearing the input keeps that press out of the next test.
        tv::Input::Reset();
        Player::mCar.Reset();
        InterfaceFixture::TearDown();
    }

    // The name appears twice in the path because the holder and the set inside it share it.
    tv::SceneObject* Obj(const std::string& name) const { return game->gameObject()->Find("RolkiC_1/RolkiC_1/" + name); }
    tv::SceneObject* RollObj(char c) const { return Obj(std::string("Rolki/Rolka_") + c); }
    tv::Color ColorOf(char c) const { return RollObj(c)->GetComponent<tv::MeshRenderer>()->material()->color; }
    std::string Progress() const { return Interface::mPanelLeftRepair->mProgress->text; }
    tv::Vec2 Screen(const Vec3& world) const { return tv::Vec2(cam->WorldToScreenPoint(world)); }

    // The button argument is 1 to press, 0 to release and -1 to leave it as it is. Position and
    // button change within the same frame, so a press lands at the new point.
    void Pointer(const tv::Vec2& at, int button = -1) {
        Frame([&] {
            tv::Input::InjectMousePosition(at);
            if (button >= 0) tv::Input::InjectMouseButton(0, button == 1);
        });
    }
    // Press on the roll, move over a few frames to the world point's screen point, release there.
    void DragTo(char roll, const Vec3& to, bool release = true) {
        // Both screen points are taken before the press, since the roll itself moves once it is
        // picked up.
        const tv::Vec2 a = Screen(RollObj(roll)->transform().position()), b = Screen(to);
        Pointer(a, 1);
        // The pointer covers a quarter of the way in each frame and reaches the target on the
        // fourth. The release then comes in a frame of its own at the same point.
        for (int i = 1; i <= 4; ++i) Pointer(a + (b - a) * (static_cast<float>(i) / 4.0f));
        if (release) Pointer(b, 0);
    }
    Vec3 AxlePos(const std::string& name) const { return Obj("Os/" + name)->transform().position(); }

    tv::Camera* cam = nullptr;
    SingleCar* car = nullptr;
    Unit* unit = nullptr;
    FanBeltGame* game = nullptr;
};

// Compares by distance and prints both points, as a bare distance would not show which way a roll
// went.
void ExpectNear(const Vec3& a, const Vec3& b, const char* what) {
    EXPECT_NEAR(glm::length(a - b), 0.0f, 1e-4f) << what << " (" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                                   << b.x << ", " << b.y << ", " << b.z << ")";
}

TEST_F(FanBelt, OpensTheModelsSetInItsOwnViewAndClosesBackToTheSavedOne) {
    EXPECT_EQ(Player::mFanBelt.get(), game);
    EXPECT_FALSE(game->gameObject()->activeSelf()) << "hidden until a part opens it";
    // Show needs a bike in Player. Without one the call must leave the game closed, and the
    // reference is put back for the rest of the test.
    Player::mCar.Reset();
    game->Show(unit);
    EXPECT_FALSE(game->IsOpen()) << "no bike on the lift";
    Player::mCar.Reset(car);

    const Vec3 pos = cam->transform().position();
    const tv::Quat rot = cam->transform().rotation();
    // A shifted projection stands in for a view that has set its own matrix. Opening must drop it,
    // and closing must restore this exact matrix as well as the camera's place.
    const tv::Mat4 shifted = glm::translate(cam->projectionMatrix(), Vec3(0.1f, 0.0f, 0.0f));
    cam->SetProjectionMatrix(shifted);
    game->Show(unit);
    EXPECT_TRUE(game->IsOpen());
    EXPECT_TRUE(Player::mMiniGame);
    EXPECT_TRUE(game->gameObject()->Find("RolkiC_1")->activeSelf());
    EXPECT_FALSE(game->gameObject()->Find("RolkiCar_2")->activeSelf());
    // All four rolls start loose, while the spare axle makes the axle list one longer.
    EXPECT_EQ(game->mRolls.size(), 4u);
    EXPECT_EQ(game->mAxes.size(), 5u);
    ExpectNear(cam->transform().position(), game->transform().position(), "camera on the pivot");
    EXPECT_TRUE(cam->orthographic);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 0.25f);
    EXPECT_FALSE(cam->hasCustomProjection());
    EXPECT_FALSE(car->gameObject()->activeSelf());
    EXPECT_EQ(Progress(), "0%");
    EXPECT_EQ(Interface::mPanelLeftRepair->mType, "F");

    game->Hide();
    EXPECT_FALSE(game->IsOpen());
    EXPECT_FALSE(Player::mMiniGame);
    EXPECT_TRUE(car->gameObject()->activeSelf());
    ExpectNear(cam->transform().position(), pos, "camera back");
    // The dot product of two unit quaternions is 1 when they are the same rotation, so one check
    // covers all the components.
    EXPECT_NEAR(glm::dot(cam->transform().rotation(), rot), 1.0f, 1e-5f);
    EXPECT_FALSE(cam->orthographic);
    EXPECT_EQ(cam->projectionMatrix(), shifted) << "the service view's projection comes back";
    // Closing without finishing leaves the part's status alone.
    EXPECT_EQ(unit->mOrderUnit->mStatusType, UnitStatus::Yellow);
}

// Roll A (its name ends in "A") dropped with its centre at x; the first axle in child order that
// holds the centre and ends in "A" takes it.
TEST_F(FanBelt, TheFirstAxleOfTheRollsOwnThatHoldsItsCentreTakesIt) {
    game->Show(unit);
    // At -0.045 the roll is still short of Os_A, which begins at -0.03. At 0.075 it has passed the
    // end of Os_A at 0.07 but not that of Zapas_A at 0.08. At -0.2 it sits in row 0, while the
    // zone of Os_C begins at z 0.07.
    const struct {
        float x;
        const char* axle;  // nullptr: no axle takes it
    } cases[] = {
        {-0.045f, nullptr},    // inside Os_B only: another name
        {0.0f, "Os_A"},        // inside Os_B, Os_A and Zapas_A: the first of its own
        {0.075f, "Zapas_A"},   // inside Zapas_A only
        {-0.2f, nullptr},      // under Os_C and Os_D's column but off their rows
        {0.5f, nullptr},       // nowhere
    };
    tv::SceneObject* roll = RollObj('A');
    for (const auto& c : cases) {
        // The roll is dropped 1.5 above the board, well inside the zones' height of 8, so x alone
        // decides the outcome.
        const Vec3 at = AxlePos("Os_B") + Vec3(c.x, 1.5f, 0.0f);
        roll->transform().SetPosition(at);
        game->mSelectedRoll.Reset(roll);
        EXPECT_EQ(game->CheckCorrect(), c.axle != nullptr) << c.x;
        // An accepted roll is moved exactly onto its axle. A refused one stays where it was
        // dropped, because the flight back belongs to the pointer handling and not to
        // CheckCorrect.
        ExpectNear(roll->transform().position(), c.axle ? AxlePos(c.axle) : at, "roll after the drop");
    }
}

TEST_F(FanBelt, ADraggedRollSnapsOntoItsAxleOrFliesBack) {
    game->Show(unit);
    const Vec3 startA = RollObj('A')->transform().position();
    const Vec3 startB = RollObj('B')->transform().position();

    // The button stays down here, so the state in mid-drag can be examined before the drop.
    DragTo('A', AxlePos("Os_A"), false);
    EXPECT_EQ(game->mSelectedRoll.get(), RollObj('A'));
    EXPECT_EQ(ColorOf('A'), FanBeltGame::kSelectedColor);
    // The place where the roll was picked up is remembered, since a failed drop needs it for the
    // way back.
    ExpectNear(game->mBackPosition, startA, "pick-up point");
    const Vec3 held = RollObj('A')->transform().position();
    EXPECT_NEAR(held.x, AxlePos("Os_A").x, 1e-3f) << "the roll follows the pointer across";
    EXPECT_NEAR(held.z, startA.z, 1e-4f);
    EXPECT_GT(held.y, startA.y + 0.1f) << "lifted off the board while dragged";
    Pointer(Screen(AxlePos("Os_A")), 0);
    ExpectNear(RollObj('A')->transform().position(), AxlePos("Os_A"), "on its axle");
    EXPECT_EQ(ColorOf('A'), tv::Color(1, 1, 1, 1));
    // With its collider off, a placed roll cannot be picked up again. It also leaves the list of
    // loose rolls, and one of four placed reads as 25%.
    EXPECT_FALSE(RollObj('A')->GetComponent<tv::Collider>()->enabled());
    EXPECT_EQ(game->mRolls.size(), 3u);
    EXPECT_EQ(Progress(), "25%");

    Pointer(Screen(AxlePos("Os_A")), 1);  // the placed roll no longer takes the pointer
    EXPECT_EQ(game->mSelectedRoll.get(), nullptr);
    Pointer(Screen(AxlePos("Os_A")), 0);

    // The centre lands at 0.02 + 0.045 = 0.065, beyond the edge of Os_B at 0.05. Two zones hold
    // it, but neither has the roll's letter.
    DragTo('B', AxlePos("Os_A") + Vec3(0.045f, 0.0f, 0.0f));  // over Os_A and Zapas_A: not B's
    ExpectNear(RollObj('B')->transform().position(), startB, "back where it was picked up");
    EXPECT_EQ(ColorOf('B'), tv::Color(1, 1, 1, 1));
    EXPECT_EQ(game->mSelectedRoll.get(), nullptr);
    EXPECT_EQ(Progress(), "25%");

    // While the flag is off a whole drag onto the right axle changes nothing, so three rolls stay
    // loose.
    game->mCanUse = false;  // a tutorial explaining
    DragTo('B', AxlePos("Os_B"));
    EXPECT_EQ(game->mRolls.size(), 3u);
}

TEST_F(FanBelt, TheLastRollRepairsThePartInTheSameFrame) {
    game->Show(unit);
    const char* axles[] = {"Os_A", "Os_B", "Os_C", "Os_D"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(game->IsOpen()) << i;
        // DragTo ends with the release frame and no further frame is run after the last roll. The
        // closing and the repair checked below must therefore happen within that frame.
        DragTo(static_cast<char>('A' + i), AxlePos(axles[i]));
    }
    EXPECT_FALSE(game->IsOpen());
    EXPECT_FALSE(Player::mMiniGame);
    EXPECT_EQ(unit->mOrderUnit->mStatusType, UnitStatus::Green);
    EXPECT_EQ(unit->mOrderUnit->mStatus, 100);
    EXPECT_FALSE(cam->orthographic);
}

// Leaves one roll placed and another in the hand, the two states that a new opening has to undo.
TEST_F(FanBelt, BackDropsThePlayAndTheNextOpeningStartsWithEveryRollLoose) {
    game->Show(unit);
    std::vector<Vec3> start;
    for (char c : {'A', 'B', 'C', 'D'}) start.push_back(RollObj(c)->transform().position());
    DragTo('A', AxlePos("Os_A"));
    DragTo('C', AxlePos("Os_C"), false);  // still held when the back button goes
    game->Hide();
    EXPECT_EQ(unit->mOrderUnit->mStatusType, UnitStatus::Yellow);
    // Reopening must restore what the placed roll lost, its position and its collider, and also
    // the held roll's position and colour.
    game->Show(unit);
    EXPECT_EQ(game->mRolls.size(), 4u);
    EXPECT_EQ(game->mSelectedRoll.get(), nullptr);
    EXPECT_EQ(Progress(), "0%");
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>('A' + i);
        ExpectNear(RollObj(c)->transform().position(), start[i], "loose at the start");
        EXPECT_TRUE(RollObj(c)->GetComponent<tv::Collider>()->enabled()) << c;
        EXPECT_EQ(ColorOf(c), tv::Color(1, 1, 1, 1)) << c;
    }
}

TEST_F(FanBelt, TheCoinSkipFinishesTheRunningGameOnly) {
    // The side panel keeps an entry per game type, and "F" is the type this game sets when it
    // opens. The entry holds two callables: one tells whether the game runs, the other finishes
    // it.
    PanelLeftRepair::Game& skip = PanelLeftRepair::GameOf("F");
    ASSERT_TRUE(skip.running && skip.done);
    EXPECT_FALSE(skip.running());
    game->Show(unit);
    EXPECT_TRUE(skip.running());
    // No roll has been placed at this point, so the part turns green through the skip alone.
    skip.done();
    EXPECT_FALSE(game->IsOpen());
    EXPECT_EQ(unit->mOrderUnit->mStatusType, UnitStatus::Green);
}

}  // namespace
