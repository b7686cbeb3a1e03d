/*
 * Checks how a tree of placeholders becomes a bike, and how its parts come off, go back on and are
 * repaired on the bench. BikeFixture lays out the placeholders, and CarBuilder::Build turns them
 * into a SingleCar whose Units are linked by which part must come off before which. SetOrder ties
 * a job to that bike, after which Detach and Attach change the parts and the order's list of
 * detached ones together. The tests step time and call Update themselves, with no frames running
 * in between. Player::mCar, the lift's order and the mini-game flag are static, so they have to be
 * cleared between tests.
 */
#include <gtest/gtest.h>

#include "BikeParts.h"

#include <algorithm>

#include "../frame/FrameTestUtil.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Time.h"
#include "game/core/Player.h"
#include "game/jobs/Order.h"
#include "game/jobs/OrderBoard.h"
#include "../core/TestFolder.h"
#include "game/vehicles/CarBuilder.h"
#include "game/vehicles/CarData.h"
#include "game/vehicles/UnitData.h"
#include "game/workshop/Door.h"
#include "game/workshop/PanelDetached.h"
#include "game/workshop/SingleCar.h"
#include "game/workshop/Unit.h"
#include "game/workshop/UnitRepair.h"
#include "game/workshop/Workshop.h"
#include "game/minigames/TutorialRepair.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

namespace {

// A C_1 with a front wheel assembly (wheel, brake shoes, disc), the carburettor and a neutral frame.
struct BikeFixture : ::testing::Test {
    tv::Scene* scene = nullptr;
    tv::SceneObject* builderObject = nullptr;
    CarBuilder* builder = nullptr;

    // Registers the part models, then lays out the placeholders that name them. Build is left to
    // each test, so a test can add to the tree first, as the one with the doors does. Wheel parts
    // are named with a bare K here and take the number of their group when built: C1_K_Kolo under
    // _K1 becomes C1_K1_Kolo.
    void SetUp() override {
        scene = FreshScene();
        CarData::Init();
        PutPart("C1_K_Kolo", "Kolizja_Kolo");
        PutPart("C1_K_Szczeki", "Kolizja");
        PutPart("C1_K_Tarcza", "Kolizja");
        PutPart("C1_S_Gaznik", "Kolizja");
        PutPart("C1_N_Rama", "Karoseria_Lakier");
        PutPart("C1_C_Piasta", "Mesh");
        builderObject = scene->CreateRoot("C_1");
        builder = builderObject->AddComponent<CarBuilder>();
        Placeholder(builderObject, "_N", {0, 0.5f, 0});
        tv::SceneObject* k1 = Placeholder(builderObject, "_K1", {0, 0.3f, 0.7f});
        Placeholder(k1, "C1_K_Kolo");
        Placeholder(k1, "C1_K_Szczeki");
        // The text after the colon is a mere label and is dropped, so the built part is
        // C1_K1_Tarcza.
        Placeholder(k1, "C1_K_Tarcza:front");
        Placeholder(k1, "C1_C_Piasta");
        tv::SceneObject* s = Placeholder(builderObject, "_S", {0, 0.4f, 0});
        Placeholder(s, "C1_S_Gaznik");
        Placeholder(Placeholder(builderObject, "_R"), "C1_N_Rama");
    }
    void TearDown() override {
        Player::mCar.Reset();
        PanelDetached::RemoveAll();
        tv::SceneManager::Reset();
    }

    // Null until Build has made a bike. Part does not check for that, so it may be called only
    // after a Build.
    SingleCar* Car() const { return builder->mCar ? builder->mCar->GetComponent<SingleCar>() : nullptr; }
    Unit* Part(const std::string& name) const { return CarBuilder::GetUnit(Car()->mUnits, name); }
};

bool Has(const std::vector<tv::Ref<Unit>>& list, const Unit* u) {
    return std::any_of(list.begin(), list.end(), [u](const tv::Ref<Unit>& r) { return r.get() == u; });
}

}  // namespace

// A colon cuts the rest from both names, and so does _X with what follows it. _Y cuts the rest
// from the model but joins it to the part: C1_R_Lampa_YLewa uses the model C1_R_Lampa for a part
// called C1_R_LampaLewa, so several parts can share one model.
TEST(CarBuilderNames, PlaceholderSuffixesAndWheelGroups) {
    struct Case {
        const char* placeholder;
        const char* model;
        const char* part;
    } cases[] = {
        {"C1_S_Gaznik", "C1_S_Gaznik", "C1_S_Gaznik"},
        {"C1_S_Gaznik:copy", "C1_S_Gaznik", "C1_S_Gaznik"},
        {"C1_R_Lampa_X2", "C1_R_Lampa", "C1_R_Lampa"},
        {"C1_R_Lampa_YLewa", "C1_R_Lampa", "C1_R_LampaLewa"},
    };
    for (const auto& c : cases) {
        std::string model, part;
        CarBuilder::SplitPlaceholder(c.placeholder, model, part);
        EXPECT_EQ(model, c.model) << c.placeholder;
        EXPECT_EQ(part, c.part) << c.placeholder;
    }
    EXPECT_EQ(CarBuilder::WheelName("C1_K_Kolo", "K1"), "C1_K1_Kolo");
    EXPECT_EQ(CarBuilder::WheelName("C1_K_Kolo", "K2"), "C1_K2_Kolo");
    // A name without the bare K passes through unchanged, whatever the group.
    EXPECT_EQ(CarBuilder::WheelName("C1_S_Gaznik", "S"), "C1_S_Gaznik");
}

TEST_F(BikeFixture, BuildsTheBikeStructureAndTheAttachmentGraph) {
    // The log is captured around the first build alone, for the count of warnings below.
    tv::Log::BeginCapture();
    builder->Build();
    auto lines = tv::Log::EndCapture();
    SingleCar* car = Car();
    ASSERT_NE(car, nullptr);
    tv::SceneObject* bike = builder->mCar.get();
    EXPECT_EQ(bike->tag, "Car");
    EXPECT_EQ(bike->layer, 8);
    ASSERT_NE(bike->Find("Body/K1/C1_K1_Kolo"), nullptr);
    EXPECT_EQ(bike->Find("Body")->transform().localPosition, tv::Vec3(0, 0.5f, 0));
    // Body is raised by 0.5, yet the group keeps the world position of its placeholder; losing
    // that would shift the whole wheel up.
    EXPECT_EQ(bike->Find("Body/K1")->transform().position(), tv::Vec3(0, 0.3f, 0.7f));
    EXPECT_EQ(bike->Find("Body/K1")->tag, "Group");
    EXPECT_FALSE(bike->Find("Body/S")->activeSelf());

    Unit* wheel = Part("C1_K1_Kolo");
    Unit* shoes = Part("C1_K1_Szczeki");
    Unit* disc = Part("C1_K1_Tarcza");
    Unit* carb = Part("C1_S_Gaznik");
    ASSERT_TRUE(wheel && shoes && disc && carb);
    ASSERT_NE(wheel->mCollision.get(), nullptr);
    EXPECT_EQ(wheel->mCollision->name, "Kolo");
    EXPECT_EQ(wheel->mCollision->tag, "CollisionGroup");
    EXPECT_EQ(shoes->mCollision->tag, "Collision");
    EXPECT_NE(wheel->mCollision->GetComponent<tv::MeshCollider>(), nullptr);
    // In this graph a child is a part that must come off first, and a parent is one that waits for
    // it. The disc has the shoes as a child and the shoes have the wheel, so the way off is wheel,
    // shoes, disc, and the way back on is the reverse.
    EXPECT_TRUE(Has(shoes->mChilds, wheel));
    EXPECT_TRUE(Has(wheel->mParents, shoes));
    EXPECT_TRUE(Has(disc->mChilds, shoes));
    EXPECT_TRUE(carb->mChilds.empty());
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const tv::LogLine& l) { return l.text == "Child is null in unit: C1_S_Gaznik"; }),
              1);
    EXPECT_EQ(car->mNeutrals.size(), 1u);
    EXPECT_EQ(car->mMaterialsNeutral.size(), 1u);
    EXPECT_EQ(car->mConstructions.size(), 1u);

    // Building again must replace the bike and not add a second one. The count goes through every
    // root and takes in inactive objects, so a hidden leftover would be found as well.
    builder->Build();
    int bikes = 0;
    for (tv::SceneObject* root : tv::SceneManager::AllRoots())
        bikes += static_cast<int>(root->GetComponentsInChildren<SingleCar>(true).size());
    EXPECT_EQ(bikes, 1);
    EXPECT_NE(Car(), nullptr);
}

// Exactly 0 means the part is missing. From 1 to 33 it is red, from 34 to 66 yellow, from 67 up
// green. A negative value falls to red, not to missing.
TEST(UnitStatus, ConditionThresholds) {
    const std::pair<int, UnitStatus> cases[] = {{0, UnitStatus::Miss},    {1, UnitStatus::Red},
                                                {33, UnitStatus::Red},    {34, UnitStatus::Yellow},
                                                {66, UnitStatus::Yellow}, {67, UnitStatus::Green},
                                                {100, UnitStatus::Green}, {-5, UnitStatus::Red}};
    for (auto [value, status] : cases) EXPECT_EQ(Unit::GetStatusType(value), status) << value;
}

TEST_F(BikeFixture, DetachInGraphOrderAndNeverTwice) {
    builder->Build();
    SingleCar* car = Car();
    Player::mCar.Reset(car);
    auto order = std::make_shared<Order>();
    order->mCar = CarState::C_1;
    CarData* data = CarData::Get(CarState::C_1);
    auto entry = std::make_shared<OrderUnit>(data->GetUnit("C1_K1_Szczeki"));
    entry->mStatus = 20;
    entry->mStatusType = UnitStatus::Red;
    order->mUnits.push_back(entry);
    car->SetOrder(order);

    Unit* wheel = Part("C1_K1_Kolo");
    Unit* shoes = Part("C1_K1_Szczeki");
    shoes->SetCanBeDetached();
    EXPECT_FALSE(shoes->mCanBeDetached);
    EXPECT_EQ(shoes->GetFirstNeedDetached(), wheel);

    wheel->Detach();
    EXPECT_FALSE(wheel->mAttached);
    // The second call finds the wheel already off and must not list it twice in the order.
    wheel->Detach();
    EXPECT_EQ(order->mUnitsDetached.size(), 1u);
    // mCanBeDetached is a stored answer, not a live one, so it is asked for again now that the
    // wheel is off.
    shoes->SetCanBeDetached();
    EXPECT_TRUE(shoes->mCanBeDetached);
    shoes->Detach();
    EXPECT_FALSE(wheel->mCanBeAttached) << "the wheel waits for the shoes";
    EXPECT_FALSE(order->CheckFinished());

    // The shoes are repaired while off, and clearing the flags stands for both moves having ended.
    // Then the parts go back in reverse order: attaching the shoes is what allows the wheel, with
    // no further call on the wheel.
    shoes->SetRepaired();
    shoes->mDetachingAttaching = wheel->mDetachingAttaching = false;
    shoes->Attach();
    EXPECT_TRUE(wheel->mCanBeAttached);
    shoes->mDetachingAttaching = false;
    wheel->Attach();
    EXPECT_TRUE(order->mUnitsDetached.empty());
    // The job needs both: no part left off, and the red shoes repaired.
    EXPECT_TRUE(order->CheckFinished());
}

TEST_F(BikeFixture, AMissingPartTakesThePartsAboveItWithItAndDetachedCodesComeBack) {
    builder->Build();
    SingleCar* car = Car();
    Player::mCar.Reset(car);
    auto order = std::make_shared<Order>();
    CarData* data = CarData::Get(CarState::C_1);
    auto entry = std::make_shared<OrderUnit>(data->GetUnit("C1_K1_Tarcza"));
    entry->mStatus = 0;
    entry->mStatusType = entry->mStatusBaseType = UnitStatus::Miss;
    order->mUnits.push_back(entry);
    // The carburettor's code stands here twice and NOPE belongs to no part. The duplicate counts
    // once and the unknown code is passed over, so with the disc, the shoes and the wheel the
    // detached list comes to 3 + 1 = 4. The codes are used up in the process.
    order->mUnitsDetachedCode = {data->GetUnit("C1_S_Gaznik")->mCode, data->GetUnit("C1_S_Gaznik")->mCode, "NOPE"};
    car->SetOrder(order);

    Unit* disc = Part("C1_K1_Tarcza");
    EXPECT_FALSE(disc->mAttached);
    EXPECT_FALSE(Part("C1_K1_Szczeki")->mAttached);
    EXPECT_FALSE(Part("C1_K1_Kolo")->mAttached);
    EXPECT_TRUE(Has(order->mUnitsDetached, Part("C1_S_Gaznik")));
    EXPECT_EQ(order->mUnitsDetached.size(), 4u);
    EXPECT_TRUE(order->mUnitsDetachedCode.empty());
    EXPECT_EQ(disc->transform().localPosition, tv::Vec3(0.0f)) << "a missing part other than a wheel sits at its origin";
}

TEST(DoorSwing, OpensToEightyAndANewJobClosesIt) {
    tv::Scene* scene = FreshScene();
    tv::SceneObject* o = scene->CreateRoot("D1");
    o->transform().localPosition = {0.0f, 0.0f, 0.0f};
    Door* door = o->AddComponent<Door>();
    // A door placed at x = 0 gets the direction -1. mAngle still counts upwards from 0 to 80.
    EXPECT_EQ(door->mDirection, -1.0f);
    door->Selected();
    // 200 steps of 0.02 make 4 seconds, more than the door needs, so the check also shows that it
    // stops at 80 and does not swing past.
    for (int i = 0; i < 200; ++i) {
        tv::Time::deltaTime = 0.02f;
        door->Update();
    }
    EXPECT_FLOAT_EQ(door->mAngle, 80.0f);
    // The door shuts at once, with no Update in between.
    door->SetBaseValues();
    EXPECT_FLOAT_EQ(door->mAngle, 0.0f);
    EXPECT_FALSE(door->mOpening);
    tv::SceneManager::Reset();
}

TEST_F(BikeFixture, DetachedPartsOfTheLiftJobComeBackAfterARestart) {
    TestFolder folder;
    builder->Build();
    SingleCar* car = Car();
    Player::mCar.Reset(car);
    auto order = std::make_shared<Order>();
    order->mType = OrderState::Client;
    order->mCar = CarState::C_1;
    order->mCarData = CarData::Get(CarState::C_1);
    auto entry = std::make_shared<OrderUnit>(order->mCarData->GetUnit("C1_K1_Szczeki"));
    entry->mStatus = 20;
    entry->mStatusType = entry->mStatusBaseType = UnitStatus::Red;
    order->mUnits.push_back(entry);
    OrderLift::SetOrder(order);
    car->SetOrder(order);
    Part("C1_K1_Kolo")->Detach();
    Part("C1_S_Gaznik")->Detach();
    ASSERT_TRUE(Order::Save());

    // A new start: the bike is rebuilt from nothing and the job read from the file.
    OrderLift::mOrder.reset();
    Player::mCar.Reset();
    PanelDetached::RemoveAll();
    builder->Build();
    Order::Load();
    ASSERT_NE(OrderLift::mOrder, nullptr);
    Player::mCar.Reset(Car());
    // Build mounts every part and Load runs while the player has no bike, so it is this call that
    // takes the saved parts off. It has to follow both.
    Car()->SetOrder(OrderLift::mOrder);
    EXPECT_FALSE(Part("C1_K1_Kolo")->mAttached);
    EXPECT_FALSE(Part("C1_S_Gaznik")->mAttached);
    // The shoes are red but were never taken off: damage alone does not detach a part.
    EXPECT_TRUE(Part("C1_K1_Szczeki")->mAttached);
    EXPECT_EQ(OrderLift::mOrder->mUnitsDetached.size(), 2u);
    // The fixture's TearDown does not touch the lift or the list of orders, so both are emptied
    // here.
    OrderLift::mOrder.reset();
    Order::mList.clear();
}

TEST_F(BikeFixture, ANewJobStartsWithTheDoorsClosed) {
    PutPart("C1_D_Drzwi", "Kolizja_Drzwi");
    tv::SceneObject* doors = Placeholder(builderObject, "_D");
    Placeholder(Placeholder(doors, "D1", {0.3f, 0.5f, 0.0f}), "C1_D_Drzwi");
    builder->Build();
    SingleCar* car = Car();
    Player::mCar.Reset(car);
    Door* door = car->gameObject()->GetComponentInChildren<Door>(true);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->gameObject()->name, "D1");
    door->Selected();
    // One step of half a second is enough to move the door off its closed place; the assertion
    // makes sure there is something to close.
    tv::Time::deltaTime = 0.5f;
    door->Update();
    ASSERT_GT(door->mAngle, 0.0f);

    auto next = std::make_shared<Order>();
    next->mCar = CarState::C_1;
    car->SetOrder(next);
    EXPECT_FLOAT_EQ(door->mAngle, 0.0f);
    EXPECT_FALSE(door->mOpening);
    // The rotation is checked as well as the number, since a door could have its angle set to 0
    // and still stand open.
    EXPECT_EQ(door->transform().localEulerAngles(), tv::Vec3(0.0f));
}

// The bench counts only touches of the part on its stand: a collider in front of it takes nothing.
TEST_F(BikeFixture, TheBenchCountsOnlyThePartOnItsStand) {
    builder->Build();
    SingleCar* car = Car();
    Player::mCar.Reset(car);
    tv::SceneObject* camObj = scene->CreateRoot("Camera");
    camObj->tag = "MainCamera";
    camObj->AddComponent<tv::Camera>();

    tv::SceneObject* benchObj = scene->CreateRoot("RepairBench");
    tv::SceneObject* parts = benchObj->CreateChild("Parts");
    auto* bench = benchObj->AddComponent<UnitRepair>();
    tv::SceneObject* part = parts->CreateChild("Part");
    part->transform().localPosition = {0.0f, 0.0f, 6.0f};
    part->AddComponent<tv::BoxCollider>();
    tv::SceneObject* blocker = scene->CreateRoot("Blocker");
    // The camera is at the origin, the part 6 in front of it and the blocker 3 in front, so a ray
    // through the middle of the screen meets the blocker first.
    blocker->transform().localPosition = {0.0f, 0.0f, 3.0f};
    blocker->AddComponent<tv::BoxCollider>()->size = {0.4f, 0.4f, 0.1f};

    Unit* wheel = Part("C1_K1_Kolo");
    // No job has been set on this bike, so the wheel gets an entry made by hand for the bench to
    // work with.
    wheel->mOrderUnit = std::make_shared<OrderUnit>(wheel->mData);
    wheel->mOrderUnit->mStatus = 50;
    bench->mUnit.Reset(wheel);
    bench->mPart.Reset(part);
    bench->mRepairType = 1;  // tapping
    bench->mUnitStatus = bench->mStartStatus = 50;
    bench->SetEnabled(true);

    // One full tap. Press and release fall in separate input frames, so that the next call is a
    // new press and not a button still held. The colliders are synced before Update, because the
    // blocker is switched off between the two taps.
    auto tapAt = [&](tv::Vec2 at) {
        tv::Input::BeginFrame();
        tv::Input::InjectMousePosition(at);
        tv::Input::InjectMouseButton(0, true);
        tv::Physics::SyncTransforms();
        bench->Update();
        tv::Input::BeginFrame();
        tv::Input::InjectMouseButton(0, false);
    };
    tv::Camera* cam = camObj->GetComponent<tv::Camera>();
    const tv::Vec2 middle(cam->pixelWidth() * 0.5f, cam->pixelHeight() * 0.5f);
    tapAt(middle);  // the blocker stands in front of the part
    EXPECT_EQ(bench->mUnitStatus, 50);
    blocker->SetActive(false);
    tapAt(middle);
    // One tap that reaches the part adds 2: from 50 to 52.
    EXPECT_EQ(bench->mUnitStatus, 52);
    tv::Input::Reset();
}

// Leaving the workshop scene with the bench open: the scene takes the bench, its flags and its tutorial.
TEST_F(BikeFixture, LeavingTheSceneClosesTheOpenBenchWithItsFlags) {
    builder->Build();
    Player::mCar.Reset(Car());
    // With the tutorial not yet done, opening the bench through Set starts it; the two assertions
    // confirm that there is something to clean up.
    Player::mTutorialRepair = false;
    auto* workshop = scene->CreateRoot("Workshop")->AddComponent<Workshop>();
    Player::mWorkshop.Reset(workshop);
    auto* bench = scene->CreateRoot("RepairBench")->AddComponent<UnitRepair>();
    Unit* shoes = Part("C1_K1_Szczeki");
    shoes->mData = CarData::Get(CarState::C_1)->GetUnit("C1_K1_Szczeki");
    shoes->mOrderUnit = std::make_shared<OrderUnit>(shoes->mData);
    shoes->mOrderUnit->mStatus = 50;
    bench->Set(shoes);
    ASSERT_TRUE(Player::mMiniGame);
    ASSERT_TRUE(TutorialRepair::mActive);

    tv::SceneManager::NewEmptyScene("Village");
    // The checks wait for the end of the frame, so that any removal put off until then has been
    // carried out.
    tv::SceneManager::EndOfFrame();
    EXPECT_FALSE(Player::mMiniGame) << "pop-ups would wait for a bench that is gone";
    EXPECT_FALSE(TutorialRepair::mActive);
    EXPECT_EQ(tv::SceneManager::Find("/TutorialRepair"), nullptr);
    EXPECT_FALSE(Player::mTutorialRepair) << "an unfinished tutorial starts again next time";
    // Clears the static state even if a check above has failed, so the next test does not inherit
    // an open bench.
    TutorialRepair::Reset();
    Player::mMiniGame = false;
}

// The last part put back finishes the job, and the finished view turns every part's step off: the
// part still ends attached (and a part on its way off ends detached), never stuck on the way.
TEST_F(BikeFixture, EveryMoveEndsWhenTheViewIsReset) {
    builder->Build();
    SingleCar* car = Car();
    Player::mCar.Reset(car);
    auto order = std::make_shared<Order>();
    order->mCar = CarState::C_1;
    car->SetOrder(order);
    Unit* carburettor = Part("C1_S_Gaznik");
    carburettor->Detach();
    tv::Time::Advance(0.02f);
    // Runs the move to its end with a limit of 200 steps, so a part that never arrives fails the
    // assertion below instead of hanging the test.
    for (int i = 0; i < 200 && carburettor->mDetachingAttaching; ++i) carburettor->Update();
    ASSERT_FALSE(carburettor->mDetachingAttaching);
    ASSERT_FALSE(order->CheckFinished());

    // The order lists no damaged parts, so the carburettor being off is all that keeps it
    // unfinished. Attaching it finishes the job and resets the view within this same call; no
    // Update follows, and the part must already be in its final place.
    carburettor->Attach();
    EXPECT_TRUE(order->CheckFinished());
    EXPECT_TRUE(carburettor->mAttached);
    EXPECT_FALSE(carburettor->mDetachingAttaching) << "the finished view stopped it on its way";
    EXPECT_EQ(carburettor->transform().localPosition, carburettor->mPosition);

    Unit* wheel = Part("C1_K1_Kolo");
    wheel->Detach();
    // The same halt for a part on its way off: the reset view ends the move, and the wheel stays
    // detached.
    car->ShowBody();
    EXPECT_FALSE(wheel->mAttached);
    EXPECT_FALSE(wheel->mDetachingAttaching);
    tv::Time::Reset();
}

// A part on the bench rests on the stand's pin whatever its table pose and however its mesh
// leans: lowest point on the pin's top, centred over it.
TEST_F(BikeFixture, ThePartOnTheBenchSitsOnThePin) {
    tv::SceneObject* benchObj = scene->CreateRoot("RepairBench");
    benchObj->transform().SetPosition({-6.4f, 0.99f, -1.0f});
    tv::SceneObject* pin = benchObj->CreateChild("StandPost");
    pin->transform().localPosition = {0.0f, 0.1f, 0.0f};
    pin->AddComponent<tv::MeshRenderer>()->mesh = tv::Primitives::Box(tv::Vec3(0.06f, 0.16f, 0.06f));
    tv::SceneObject* parts = benchObj->CreateChild("Parts");
    auto* bench = benchObj->AddComponent<UnitRepair>();
    // The three starting poses differ in height and to the side, one of them below zero, and all
    // must end in the same seat.
    for (const tv::Vec3& pose : {tv::Vec3(0.0f, 0.35f, 0.0f), tv::Vec3(0.2f, -0.3f, 0.1f), tv::Vec3(0.0f)}) {
        tv::SceneObject* part = parts->CreateChild("Part");
        part->transform().localPosition = pose;
        part->transform().SetLocalEulerAngles({20.0f, 90.0f, 30.0f});
        // Built leaning in its own mesh, as a caliper is.
        auto leaning = std::make_shared<tv::Mesh>(*tv::Primitives::Box(tv::Vec3(0.3f, 0.1f, 0.2f)));
        for (tv::Vec3& v : leaning->vertices) v = tv::math::Euler({35.0f, 0.0f, 0.0f}) * v;
        // The vertices were turned by hand, so the stored bounds still describe the upright box
        // until they are worked out again.
        leaning->RecalculateBounds();
        part->AddComponent<tv::MeshRenderer>()->mesh = leaning;
        bench->SeatOnPin(part);
        // Measured on the turned box's own corners, not on its looser bounds.
        const auto* shape = part->GetComponent<tv::MeshRenderer>();
        const tv::Mat4 m = part->transform().LocalToWorld();
        // Both corners start beyond any real point, so the first vertex replaces them.
        tv::Vec3 lo(1e9f), hi(-1e9f);
        for (const tv::Vec3& v : shape->sharedMesh()->vertices) {
            const tv::Vec3 p(m * tv::Vec4(v, 1.0f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        const tv::Bounds top = pin->GetComponent<tv::MeshRenderer>()->bounds();
        // Loose bounds reach lower than the mesh does. A part seated by them would hang above the
        // pin, and its lowest corner would come out higher than the pin's top.
        EXPECT_NEAR(lo.y, top.max().y, 1e-4f);
        EXPECT_NEAR((lo.x + hi.x) / 2, top.center.x, 1e-4f);
        EXPECT_NEAR((lo.z + hi.z) / 2, top.center.z, 1e-4f);
        tv::SceneObject::Destroy(part);
    }
}

// Leaving the workshop with the bench or a mini-game open (the garage, a ride) and coming back
// loads a new workshop with none open: the busy flag must not stay set and block the bike.
TEST(WorkshopScene, ANewWorkshopHasNoMiniGameOpen) {
    FreshScene()->CreateRoot("Workshop")->AddComponent<Workshop>();
    Player::mMiniGame = true;
    // The flag is set by hand as an open bench would leave it. Adding the new Workshop is enough
    // to clear it, before any frame has run.
    FreshScene()->CreateRoot("Workshop")->AddComponent<Workshop>();
    EXPECT_FALSE(Player::mMiniGame);
    tv::SceneManager::Reset();
}
