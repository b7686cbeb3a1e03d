#include "ManagerFixture.h"

#include "engine/render/Material.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/ride/Wheel.h"

#include <cmath>

namespace {

class BikeRide : public RideScene {
protected:
    float Lateral() const { return bike->transform().position().z; }
    float Lean() const {
        const float x = mesh->transform().localEulerAngles().x;
        return x > 180.0f ? x - 360.0f : x;
    }
    tv::SceneObject* Solid(const char* name) {
        tv::SceneObject* o = scene->CreateRoot(name);
        o->AddComponent<tv::BoxCollider>();
        return o;
    }
};

TEST_F(BikeRide, RollsInDuringTheCountdownToItsPlace) {
    Ride();
    Frames(40);
    EXPECT_LT(bike->transform().position().x, 10.0f);
    EXPECT_GT(bike->transform().position().x, 2.0f);
    Frames(100);
    EXPECT_LE(bike->transform().position().x, 2.0f);
    EXPECT_GT(bike->transform().position().x, 1.85f);
}

// Hits through the physics: a vehicle driving into the bike counts and loses its near miss.
TEST_F(BikeRide, AVehicleRunningIntoTheBikeIsAHit) {
    Ride();
    Riding();
    MoveObject* car = Vehicle({16.0f, 0.0f, 0.0f}, true);
    for (int i = 0; i < 20 && bike->collisionCount == 0; ++i) {
        car->transform().localPosition.x -= 0.25f;
        Frames(1);
    }
    EXPECT_EQ(bike->collisionCount, 1);
    EXPECT_TRUE(car->collision);
    EXPECT_FALSE(bike->crash);
}

// A vehicle that runs into the bike gives way: it never drives on through the bike and the chase
// camera behind it (the screen would go dark), but moves aside and then passes.
TEST_F(BikeRide, AVehicleThatHitsTheBikeNeverPassesThroughTheCamera) {
    for (const float side : {0.0f, 0.6f, -0.6f}) {
        SCOPED_TRACE(side);
        scene = tv::SceneManager::NewEmptyScene("Village");
        Ride();
        bikeCam->gameObject()->transform().localPosition = {3.7f, 1.0f, 0.0f};
        Riding();
        const tv::Vec3 at = bike->transform().position();
        MoveObject* car = Vehicle(at + tv::Vec3(-12.0f, 0.0f, side), true);
        car->car = true;
        car->SetEnabled(true);
        const auto* carBox = car->GetComponent<tv::BoxCollider>();
        bool passed = false;
        for (int i = 0; i < 250; ++i) {
            Frames(1);
            const tv::Vec3 c = bikeCam->transform().position() - car->transform().position() - carBox->center;
            const tv::Vec3 half = carBox->size * 0.5f + tv::Vec3(0.2f);
            ASSERT_FALSE(std::fabs(c.x) < half.x && std::fabs(c.y) < half.y && std::fabs(c.z) < half.z)
                << "the camera inside the vehicle at frame " << i;
            passed = passed || car->transform().position().x > at.x + 6.0f;
        }
        EXPECT_EQ(bike->collisionCount, 1);
        EXPECT_TRUE(car->collision);
        EXPECT_TRUE(passed) << "it drives on once clear of the bike";
        EXPECT_GE(std::fabs(car->transform().position().z - at.z), carBox->size.z * 0.5f + box->size.z * 0.5f);
    }
}

// Hidden for the offer and blinking after a continue, the bike shows no part on the road: its
// wheels (outside the car mesh) and headlight go and come with the body.
TEST_F(BikeRide, HidingAndBlinkingTakeTheWheelsAndTheHeadlight) {
    Ride();
    tv::SceneObject* o = bike->gameObject();
    tv::SceneObject* front = o->CreateChild("front wheel");
    front->AddComponent<Wheel>()->frontWheel = true;
    tv::SceneObject* rear = o->CreateChild("rear wheel");
    rear->AddComponent<Wheel>();
    tv::SceneObject* lamp = o->CreateChild("headlight");
    lamp->AddComponent<tv::Light>();
    Riding();
    const std::vector<tv::SceneObject*> parts{mesh, front, rear, lamp};
    auto all = [&](bool shown) {
        for (auto* p : parts)
            if (p->activeSelf() != shown) return false;
        return true;
    };
    ASSERT_TRUE(all(true));
    bike->hideCar();
    EXPECT_TRUE(all(false));
    bike->ContinueAfterAd();
    bool blinked = false;
    for (int i = 0; i < 160; ++i) {
        Frames(1);
        ASSERT_TRUE(all(true) || all(false)) << "every part blinks together, frame " << i;
        blinked = blinked || all(true);
    }
    EXPECT_TRUE(blinked);
    EXPECT_TRUE(all(true));
    // A crash from the hidden state shows them all again.
    bike->hideCar();
    bike->Crash();
    EXPECT_TRUE(all(true));
}

// The fifth hit warns for 2 s; the sixth ends the ride (here the offer: the bike hides, colliders off).
TEST_F(BikeRide, TheFifthHitWarnsAndTheSixthEndsTheRide) {
    Ride();
    Riding();
    tv::SceneObject* warning = ui->Find("Damage warning");
    for (int i = 0; i < 4; ++i) bike->OnCollisionEnter(Hit(Solid("wall")));
    Frames(1);
    EXPECT_FALSE(warning->activeSelf());
    bike->OnCollisionEnter(Hit(Solid("wall")));
    Frames(1);
    EXPECT_TRUE(warning->activeSelf());
    Seconds(2.1f);
    EXPECT_FALSE(warning->activeSelf());
    EXPECT_TRUE(mesh->activeSelf());
    bike->OnCollisionEnter(Hit(Solid("wall")));
    EXPECT_EQ(bike->collisionCount, 6);
    EXPECT_FALSE(mesh->activeSelf());
    EXPECT_FALSE(box->enabled());
    Frames(2);
    EXPECT_TRUE(Shown("ad option"));
}

// Neither the road nor the road manager is a hit; a solid thing without a mover is (and nothing
// asks it for traffic marks).
TEST_F(BikeRide, OnlySolidThingsOffTheRoadCountAsHits) {
    const struct {
        const char* name;
        bool hit;
    } cases[] = {{"road", false}, {"Road manager", false}, {"tree", true}, {"lamp post", true}};
    Ride();
    Riding();
    int hits = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bike->OnCollisionEnter(Hit(Solid(c.name)));
        hits += c.hit;
        EXPECT_EQ(bike->collisionCount, hits);
    }
    tv::SceneObject* trailer = Solid("trailer");
    tv::SceneObject* part = trailer->CreateChild("axle");
    auto* mover = trailer->AddComponent<MoveObject>();
    mover->SetEnabled(false);
    bike->OnCollisionEnter(Hit(part));
    EXPECT_TRUE(mover->collision) << "the vehicle's part carries the hit to its mover";
}

// A trigger ends the ride at once, whatever the hits; pickups and the road manager do not.
TEST_F(BikeRide, ATriggerEndsTheRideAtOnceButNotWhileTheCrashRuns) {
    const struct {
        const char* name;
        bool ends;
    } cases[] = {{"boost(Clone)", false}, {"Road manager", false}, {"barrier", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene = tv::SceneManager::NewEmptyScene("Village");
        Ride();
        Riding();
        tv::SceneObject* o = scene->CreateRoot(c.name);
        auto* t = o->AddComponent<tv::BoxCollider>();
        t->isTrigger = true;
        bike->OnTriggerEnter(t);
        EXPECT_EQ(bike->collisionCount, 0);
        EXPECT_EQ(!mesh->activeSelf(), c.ends) << "the bike hides for the offer";
    }
    // During the crash a trigger changes nothing: no offer, no second crash.
    scene = tv::SceneManager::NewEmptyScene("Village");
    Ride();
    Riding();
    bike->Crash();
    Frames(1);
    auto* t = scene->CreateRoot("barrier")->AddComponent<tv::BoxCollider>();
    t->isTrigger = true;
    bike->OnTriggerEnter(t);
    bike->OnCollisionEnter(Hit(Solid("wall")));
    Seconds(0.3f);
    EXPECT_FALSE(Shown("ad option"));
    EXPECT_EQ(bike->collisionCount, 0);
}

// Tilt: readings inside (-0.1, 0.1) leave the bike where it is; others move it, never past the range.
TEST_F(BikeRide, TiltSteersOutsideTheDeadZoneAndStopsAtTheRange) {
    tv::Prefs::SetInt("touchControls", 1);
    const struct {
        float reading;
        bool moves;
    } cases[] = {{0.0f, false}, {0.099f, false}, {-0.099f, false}, {0.1f, true}, {-0.1f, true}, {0.5f, true}};
    Ride();
    Riding();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reading);
        const float z = Lateral();
        tv::Input::SetAcceleration({c.reading, 0.0f, 0.0f});
        Frames(10);
        if (c.moves) {
            EXPECT_NEAR(Lateral() - z, c.reading * bike->movespeed * kDt * 15.0f * 10.0f, 1e-3f);
            EXPECT_GT(bike->timeWithButton, 0.0f);
        } else {
            EXPECT_FLOAT_EQ(Lateral(), z);
            EXPECT_FLOAT_EQ(bike->timeWithButton, 0.0f);
        }
    }
    tv::Input::SetAcceleration({1.0f, 0.0f, 0.0f});
    Seconds(3.0f);
    EXPECT_NEAR(Lateral(), bike->moveRange - 0.001f, 1e-4f);
    tv::Input::SetAcceleration({-1.0f, 0.0f, 0.0f});
    Seconds(4.0f);
    EXPECT_NEAR(Lateral(), -bike->moveRange + 0.001f, 1e-4f);
}

// Touch: the left or right half of the screen, exactly the middle neither; the keys act as the halves.
TEST_F(BikeRide, TouchHalvesAndKeysSteer) {
    tv::Prefs::SetInt("touchControls", 0);
    const struct {
        const char* what;
        float x;  // pointer position, < 0 for none
        const char* key;
        int side;
    } cases[] = {{"middle", 400.0f, nullptr, 0}, {"left half", 100.0f, nullptr, -1},
                 {"right half", 700.0f, nullptr, 1}, {"just left", 399.0f, nullptr, -1},
                 {"a", -1.0f, "a", -1},           {"left", -1.0f, "left", -1},
                 {"d", -1.0f, "d", 1},            {"right", -1.0f, "right", 1},
                 {"nothing", -1.0f, nullptr, 0}};
    Ride();
    Riding();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tv::Input::Reset();
        tv::Input::SetScreenSize(800, 600);
        Frames(1);
        const float z = Lateral();
        Frames(10, [&] {
            if (c.x >= 0.0f) {
                tv::Input::InjectMousePosition({c.x, 300.0f});
                tv::Input::InjectMouseButton(0, true);
            }
            if (c.key) tv::Input::InjectKey(c.key, true);
        });
        EXPECT_NEAR(Lateral() - z, c.side * bike->movespeed * kDt * 5.0f * 10.0f, 1e-3f);
        EXPECT_EQ(bike->timeWithButton > 0.0f, c.side != 0);
    }
}

// Holding a side leans the body against the turn (the camera rolls three times as much); let go,
// it straightens.
TEST_F(BikeRide, SteeringLeansTheBodyAndLettingGoStraightensIt) {
    tv::Prefs::SetInt("touchControls", 0);
    Ride();
    Riding();
    Seconds(1.0f, [] { tv::Input::InjectKey("d", true); });
    EXPECT_GT(bike->rotation, 0.0f);
    const float lean = Lean();
    EXPECT_LT(lean, -1.0f);
    const float roll = bike->Kamerka->transform().localEulerAngles().z;
    EXPECT_NEAR(std::remainder(roll - 3.0f * bike->angle, 360.0f), 0.0f, 1e-2f);
    tv::Input::Reset();
    tv::Input::SetScreenSize(800, 600);
    Seconds(1.4f);
    EXPECT_FLOAT_EQ(bike->rotation, 0.0f);
    EXPECT_LT(std::fabs(Lean()), std::fabs(lean) * 0.5f);
}

// A vehicle close by pays 30 once; a vehicle that was hit never does.
TEST_F(BikeRide, ANearMissPaysOncePerVehicleAndNotAfterAHit) {
    Ride();
    Riding();
    const tv::Vec3 at = bike->transform().position();
    MoveObject* close = Vehicle(at + tv::Vec3(0.0f, 0.0f, 2.0f), true, "close");
    MoveObject* hit = Vehicle(at + tv::Vec3(0.0f, 0.0f, -2.0f), false, "hit");
    MoveObject* far = Vehicle(at + tv::Vec3(0.0f, 0.0f, 4.0f), true, "far");
    hit->collision = true;
    bike->moveObjectScript = {close, hit, far};
    Frames(10);
    EXPECT_FLOAT_EQ(manager->extraCoins, 30.0f);
    EXPECT_EQ(bike->nearMisses, 1);
    EXPECT_TRUE(close->nearMiss);
    EXPECT_FALSE(hit->nearMiss);
    EXPECT_FALSE(far->nearMiss);
}

// Against the traffic each stretch pays its distance again; the middle line and the own side do not.
TEST_F(BikeRide, RidingAgainstTheTrafficPaysTheStretchAgain) {
    const struct {
        float z;
        bool pays;
    } cases[] = {{-2.0f, true}, {0.0f, false}, {2.0f, false}};
    Ride();
    Riding();
    manager->StopAddingDistance = true;
    bike->leftSameDirection = false;
    bike->rightSameDirection = true;
    tv::SceneObject* label = ui->Find("Wrong direction label");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        tv::Vec3 p = bike->transform().position();
        bike->transform().SetPosition({p.x, p.y, c.z});
        Frames(1);
        const float coins = manager->extraCoins;
        Manager::distance += 0.01f;
        Frames(1);
        EXPECT_NEAR(manager->extraCoins - coins, c.pays ? 2.0f : 0.0f, 1e-3f);
        EXPECT_EQ(label->activeSelf(), c.pays);
    }
}

// Once the crash runs, neither near misses nor riding against the traffic pay.
TEST_F(BikeRide, NothingPaysWhileTheCrashRuns) {
    Ride();
    Riding();
    manager->StopAddingDistance = true;
    bike->leftSameDirection = false;
    tv::Vec3 p = bike->transform().position();
    bike->transform().SetPosition({p.x, p.y, -2.0f});
    bike->Crash();
    Frames(1);
    const tv::Vec3 at = bike->transform().position();
    MoveObject* close = Vehicle(at + tv::Vec3(0.0f, 0.0f, 2.0f), true, "close");
    bike->moveObjectScript = {close};
    for (int i = 0; i < 5; ++i) {
        Manager::distance += 0.01f;
        Frames(1);
    }
    EXPECT_FLOAT_EQ(manager->extraCoins, 0.0f);
    EXPECT_FALSE(close->nearMiss);
    EXPECT_FALSE(ui->Find("Wrong direction label")->activeSelf());
}

// The crash adds the earnings to the ride coins once, keeps a better distance, then removes the bike.
TEST_F(BikeRide, TheCrashPaysRideCoinsOnceAndKeepsTheBestDistance) {
    const struct {
        float best;
        bool beaten;
    } cases[] = {{0.5f, true}, {1.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.best);
        scene = tv::SceneManager::NewEmptyScene("Village");
        tv::Prefs::SetInt("coins", 10);
        tv::Prefs::SetFloat("bestDistance", c.best);
        Ride();
        Riding();
        manager->StopAddingDistance = true;
        Manager::distance = 0.8f;
        manager->extraCoins = 20.5f;
        tv::SceneObject* bikeObject = bike->gameObject();
        tv::Ref<tv::SceneObject> alive(bikeObject);
        bike->Crash();
        bike->Crash();
        EXPECT_TRUE(bike->crash);
        Seconds(1.0f);
        EXPECT_FALSE(Manager::gameOver);
        EXPECT_GT(bikeObject->transform().position().x, 2.5f) << "the crashed bike drifts back";
        EXPECT_FALSE(bikeCam->enabled());
        EXPECT_TRUE(gameOverCam->enabled());
        Seconds(0.6f);
        EXPECT_TRUE(Manager::gameOver);
        EXPECT_EQ(tv::Prefs::GetInt("coins"), 10 + 180);
        EXPECT_FLOAT_EQ(tv::Prefs::GetFloat("bestDistance"), c.beaten ? 0.8f : c.best);
        EXPECT_EQ(Shown("best distance label"), c.beaten);
        EXPECT_FALSE(alive);
        Seconds(1.0f);
        EXPECT_EQ(tv::Prefs::GetInt("coins"), 10 + 180);
    }
}

// A pickup swaps the engine sound for the boost sound for its length; once the crash runs pickups stay.
TEST_F(BikeRide, ABoostPickupIsTakenUnlessTheCrashRuns) {
    Ride();
    Riding();
    bike->boostLength = 1.0f;
    auto sources = bike->gameObject()->GetComponents<tv::AudioSource>();
    tv::Ref<tv::SceneObject> pickup(scene->CreateRoot("boost(Clone)"));
    bike->OnCollisionEnter(Hit(pickup.get()));
    Frames(1);
    EXPECT_FALSE(pickup);
    EXPECT_EQ(bike->collisionCount, 0);
    EXPECT_TRUE(bike->carAudioBoost.get() == sources[1]);
    Seconds(1.2f);
    bike->Crash();
    tv::Ref<tv::SceneObject> late(scene->CreateRoot("boost(Clone)"));
    bike->OnCollisionEnter(Hit(late.get()));
    Frames(1);
    EXPECT_TRUE(late);
}

// In the workshop the bike is a display copy: camera off, rider hidden, no ride set-up.
TEST_F(BikeRide, InTheWorkshopTheBikeIsAnInertDisplayCopy) {
    scene = tv::SceneManager::NewEmptyScene("Main");
    BuildUi();
    tv::SceneObject* world = scene->CreateRoot("World");
    world->SetActive(false);
    AddBike(world, 6)->SetActive(true);
    world->SetActive(true);
    Frames(3);
    EXPECT_FALSE(bike->enabled());
    EXPECT_FALSE(bikeCam->enabled());
    EXPECT_FALSE(bike->motorRider->activeSelf());
    EXPECT_FALSE(bike->manager);
    EXPECT_EQ(bike->m_transform, nullptr);
}

// The paint of the selected collection entry goes onto the body's material; no entry, no paint.
TEST_F(BikeRide, TheBikeTakesThePaintOfTheSelectedEntry) {
    for (bool entry : {true, false}) {
        SCOPED_TRACE(entry);
        scene = tv::SceneManager::NewEmptyScene("Village");
        PrivateGarageData::Cars = {CarState::Car_2, CarState::Car_3};
        PrivateGarageData::CarColor = {tv::Color(1, 0, 0, 1), tv::Color(0, 0, 1, 1)};
        PrivateGarageData::currSelectedCar = entry ? 1 : 2;
        BuildUi();
        tv::SceneObject* world = scene->CreateRoot("World");
        world->SetActive(false);
        AddManager(world)->SetActive(true);
        AddBike(world)->SetActive(true);
        auto paint = std::make_shared<tv::Material>();
        paint->color = tv::Color(0.5f, 0.5f, 0.5f, 1);
        tv::SceneObject* body = mesh->CreateChild("tank");
        body->AddComponent<tv::MeshRenderer>()->sharedMaterials = {paint};
        bike->nMat = body;
        world->SetActive(true);
        EXPECT_EQ(paint->color, entry ? tv::Color(0, 0, 1, 1) : tv::Color(0.5f, 0.5f, 0.5f, 1));
    }
}

} // namespace
