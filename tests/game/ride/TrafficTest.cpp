// Traffic of the ride: lanes, directions, speeds, probes, lane changes and the pools.
#include "TrafficFixture.h"

#include "game/ride/SimpleCarWheel.h"

#include <cmath>
#include <map>

using namespace ridetest;

namespace {

class Traffic : public RideFixture {
protected:
    void SetUp() override {
        RideFixture::SetUp();
        // The van has switchLine on, so it may start a lane change by itself; tests that need a
        // steady vehicle pass it through Calm.
        van = PutTemplate("Test/Ride/Van", VehicleJson("Van", true));
    }
    // Only the lane changes a test asks for: the vehicle's own try is called off.
    static MoveObject* Calm(MoveObject* m) {
        // Call this after SpawnAt, whose zero-length frame starts the vehicle, and again after
        // each reuse. Null passes through, so the caller's own assertion reports a failed spawn.
        if (m) m->StopAllRoutines();
        return m;
    }
    // A static obstacle the probes see (no body: scenery-like, but with a collider).
    tv::SceneObject* Obstacle(const tv::Vec3& at, const tv::Vec3& size = {1, 2, 1}) {
        tv::SceneObject* o = scene->CreateRoot("obstacle");
        // The object is a root, so its local position is its world position.
        o->transform().localPosition = at;
        o->AddComponent<tv::BoxCollider>()->size = size;
        return o;
    }
    std::shared_ptr<tv::Template> van;
};

TEST_F(Traffic, TwoVehiclesInARowNeverStartFromTheSameLanePoint) {
    // Normal lanes, and lanes of which three share one point: the draw repeats until it differs.
    struct Case {
        float z[4];
    } cases[] = {{{-6, -2, 2, 6}}, {{-6, -6, -6, 6}}};
    // In the second layout three of the four points are equal, so a single draw would often repeat
    // the last place; only redrawing makes the spawns alternate between -6 and 6.
    for (const auto& c : cases) {
        CarSpawner* s = QuietSpawner(true, true, {van});
        s->carSpawnPos1.z = c.z[0];
        s->carSpawnPos2.z = c.z[1];
        s->carSpawnPos3.z = c.z[2];
        s->carSpawnPos4.z = c.z[3];
        // Lies on no lane, so the first spawn passes the comparison.
        float last = 1e9f;
        int lanesSeen[4] = {0, 0, 0, 0};
        for (int i = 0; i < 60; ++i) {
            s->SpawnNewCar();
            ASSERT_NE(s->LastSpawned(), nullptr);
            // No frame runs in this loop, so the position read here is still the spawn point.
            const float z = s->LastSpawned()->transform().position().z;
            EXPECT_NE(z, last) << "spawn " << i;
            last = z;
            for (int k = 0; k < 4; ++k) lanesSeen[k] += z == kLanes[k];
        }
        // Only the outer lanes are checked, because the second layout has no vehicle at -2 or 2.
        EXPECT_GT(lanesSeen[0], 0);
        EXPECT_GT(lanesSeen[3], 0);
        tv::SceneObject::DestroyImmediate(s->gameObject());
    }
}

TEST_F(Traffic, SideRuleTurnsAndSpeedsOncomingVehicles) {
    CarSpawner* s = QuietSpawner(false, true, {van});
    struct Case {
        float z;
        float yaw;
        float factor;
    } cases[] = {{-6, 180, 3.5f}, {-2, 180, 3.5f}, {2, 0, 1.0f}, {6, 0, 1.0f}};
    // With the left side not in the bike's direction, negative z must give a vehicle turned by 180
    // degrees and 3.5 times as fast.
    for (const auto& c : cases) {
        MoveObject* m = SpawnAt(s, c.z);
        ASSERT_NE(m, nullptr);
        EXPECT_NEAR(Yaw(m->transform()), c.yaw, 0.01f) << c.z;
        EXPECT_EQ(m->SameDirection(), c.yaw == 0) << c.z;
        EXPECT_GE(m->randomSpeed, 2.5f);
        EXPECT_LE(m->randomSpeed, 3.0f);
        const tv::Vec3 before = m->transform().position();
        Frame();
        const tv::Vec3 moved = m->transform().position() - before;
        // Both directions move toward +x and differ only in speed. With a randomSpeed of 3, one
        // step is 0.02 * 5 * 3 = 0.3, and an oncoming vehicle covers 1.05.
        EXPECT_NEAR(moved.x, kDt * kSpeed * m->randomSpeed * c.factor, 1e-3f) << c.z;
        EXPECT_NEAR(moved.z, 0.0f, 1e-5f);
        m->gameObject()->SetActive(false);
    }
}

// Marks a vehicle in every way the test knows, sends it to the pool and takes it out on the other
// side of the road, so that any state carried over shows up.
TEST_F(Traffic, VehicleFromThePoolComesBackClean) {
    CarSpawner* s = QuietSpawner(false, true, {van});
    MoveObject* m = Calm(SpawnAt(s, -2.0f));
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(Listed(m));
    const float firstFactor = m->randomSpeed;
    auto* wheel = m->gameObject()->GetComponentInChildren<SimpleCarWheel>(true);
    ASSERT_NE(wheel, nullptr);
    // Kept for the end of the test: the wheel's turn is the first speed factor times the ride
    // speed, between 12.5 and 15.
    EXPECT_NEAR(wheel->rotation.x, firstFactor * kSpeed, 1e-4f);
    auto* flare = m->gameObject()->GetComponentInChildren<tv::LensFlare>(true);
    ASSERT_NE(flare, nullptr);

    // Everything a ride can mark on a vehicle.
    ASSERT_TRUE(m->BeginLaneChange(true));
    Frames(3);
    m->LightUp();
    Frame();
    EXPECT_EQ(flare->brightness, 8.0f);
    m->nearMiss = m->collision = true;
    // Outside the drawn range of 2.5 to 3, so the range check after reuse can only pass if the
    // factor was drawn anew.
    m->randomSpeed = 9.0f;
    ASSERT_TRUE(m->isMovingLeft && m->isLightUped);
    ASSERT_NE(m->lightLeft, nullptr);
    m->lightLeft->SetActive(true);

    // Past the bike: into the pool.
    tv::Vec3 p = m->transform().position();
    // One frame with x beyond 16 is enough to retire the vehicle.
    p.x = 16.01f;
    m->transform().SetPosition(p);
    Frame();
    EXPECT_FALSE(m->gameObject()->activeSelf());
    EXPECT_FALSE(Listed(m));
    EXPECT_EQ(s->PooledCount(), 1);
    EXPECT_EQ(s->ActiveCount(), 0);

    // Taken again on the right side.
    MoveObject* again = SpawnAt(s, 2.0f);
    // The same pointer and a created count still at 1 show that the object was reused and not
    // replaced.
    ASSERT_EQ(again, m);
    EXPECT_EQ(s->CreatedCount(), 1);
    EXPECT_EQ(s->PooledCount(), 0);
    EXPECT_TRUE(m->gameObject()->activeSelf());
    EXPECT_TRUE(Listed(m));
    // The first use, at z -2, was oncoming and faced 180 degrees, so zero here means the direction
    // was worked out again for the new lane.
    EXPECT_NEAR(Yaw(m->transform()), 0.0f, 0.01f);
    EXPECT_TRUE(m->SameDirection());
    EXPECT_FALSE(m->nearMiss);
    EXPECT_FALSE(m->collision);
    EXPECT_FALSE(m->isLightUped);
    EXPECT_FALSE(m->isMovingLeft);
    EXPECT_FALSE(m->isMovingRight);
    EXPECT_FALSE(m->lightLeft->activeSelf());
    EXPECT_FALSE(m->lightRight->activeSelf());
    EXPECT_EQ(flare->brightness, 2.0f);
    EXPECT_GE(m->randomSpeed, 2.5f);
    EXPECT_LE(m->randomSpeed, 3.0f);
    // Compared with the first factor although randomSpeed has been drawn again since: scaling on
    // every use would make the wheels turn faster with each trip through the pool.
    EXPECT_NEAR(wheel->rotation.x, firstFactor * kSpeed, 1e-4f) << "the wheels are scaled once in a life";
    const float z = m->transform().position().z;
    Frames(10);
    EXPECT_EQ(m->transform().position().z, z) << "no lane change left over from the last use";
}

// Vehicles are left uncalmed here, because the subject is the try a vehicle makes by itself. It
// has to start again on each use, not only on the object's first start.
TEST_F(Traffic, EachUseOfAVehicleMayTryALaneChange) {
    CarSpawner* s = QuietSpawner(true, true, {van});
    int changedInLaterUses = 0;
    MoveObject* m = SpawnAt(s, 2.0f);
    ASSERT_NE(m, nullptr);
    for (int use = 0; use < 30; ++use) {
        tv::Vec3 p = m->transform().position();
        p.x = 16.5f;
        m->transform().SetPosition(p);
        Frame();
        ASSERT_FALSE(m->gameObject()->activeSelf());
        ASSERT_EQ(SpawnAt(s, 2.0f), m);
        bool changed = false;
        // 75 frames are 1.5 seconds, the time in which a use may show its own lane change; the
        // loop stops at the first sign of one.
        for (int f = 0; f < 75 && !changed; ++f) {
            Frame();
            changed = m->isMovingLeft || m->isMovingRight;
        }
        changedInLaterUses += changed;
    }
    EXPECT_EQ(s->CreatedCount(), 1);
    EXPECT_GT(changedInLaterUses, 0);
    // The try is a matter of chance, so both bounds matter: some later uses change lane and some
    // do not.
    EXPECT_LT(changedInLaterUses, 30);
}

// While something is in reach, the factor grows by the frame time in each step; once the way is
// free it stays where it is and does not fall back.
TEST_F(Traffic, BrakingProbeRaisesTheFactorAndNeverLowersIt) {
    // An obstacle ahead (toward -x) within reach, out of reach, and the vehicle's own collider
    // reaching ahead of the probe's origin.
    auto bus = PutTemplate("Test/Ride/Bus", VehicleJson("Bus", false, {-3, 0.5f, 0}, {2, 1, 2}));
    struct Case {
        const char* what;
        std::shared_ptr<tv::Template> tmpl;
        float obstacleAhead; // 0: none
        bool brakes;
    } cases[] = {
        {"obstacle at 5", van, 5.0f, true},
        {"obstacle at 14", van, 14.0f, false},
        {"own collider ahead", bus, 0.0f, false},
    };
    for (const auto& c : cases) {
        CarSpawner* s = QuietSpawner(true, true, {c.tmpl});
        MoveObject* m = Calm(SpawnAt(s, 2.0f));
        ASSERT_NE(m, nullptr) << c.what;
        tv::SceneObject* block = nullptr;
        const tv::Vec3 at = m->transform().position();
        // The extra 0.5 is half the obstacle's width, so its near face lies exactly obstacleAhead
        // from the vehicle's origin. The vehicle drives away from it by about 0.3 a frame, so
        // after ten frames a gap of 5 has grown to about 8, still under the slowDownDistance of
        // 10.
        if (c.obstacleAhead > 0) block = Obstacle({at.x - c.obstacleAhead - 0.5f, 1, at.z});
        float factor = m->randomSpeed;
        for (int i = 0; i < 10; ++i) {
            Frame();
            // Ten braking steps add 0.2 in all; the other cases must leave the factor alone. The
            // bus's collider spans x -4 to -2 from its origin, so its case fails if the probe hits
            // its own vehicle.
            EXPECT_NEAR(m->randomSpeed, factor + (c.brakes ? kDt : 0.0f), 1e-5f) << c.what << " step " << i;
            factor = m->randomSpeed;
        }
        if (block) block->SetActive(false);
        Frames(5);
        EXPECT_EQ(m->randomSpeed, factor) << c.what;
        m->gameObject()->SetActive(false);
        // Leaves the name Game Manager to the spawner of the next case alone.
        s->gameObject()->name = "old spawner";
    }
}

// Probes leave from points along the vehicle, at offsets derived from its length of 6. The short
// reach of twelve applies to the front point on the left; at the same 14 units, an obstacle on the
// right blocks the change.
TEST_F(Traffic, LaneChangeProbesReachTwelveAtTheFrontAndSixteenElsewhere) {
    struct Case {
        const char* what;
        float alongX; // obstacle's x offset from the vehicle
        float acrossZ;
        bool toLeft;
        bool starts;
    } cases[] = {
        {"front point, 14 to the left", 6, -14, true, true},
        {"front point, 11 to the left", 6, -11, true, false},
        {"half-length point, 14 to the left", 3, -14, true, false},
        {"rear point, 15 to the left", -6, -15, true, false},
        {"middle, 17 to the left", 0, -17.5f, true, true},
        {"front point, 14 to the right", 6, 14, false, false},
        {"between the points, to the left", 4.5f, -8, true, true},
    };
    CarSpawner* s = QuietSpawner(true, true, {van});
    for (const auto& c : cases) {
        MoveObject* m = Calm(SpawnAt(s, -2.0f));
        ASSERT_NE(m, nullptr);
        const tv::Vec3 at = m->transform().position();
        // The obstacle's near face is |acrossZ| from the probe.
        const float face = c.acrossZ < 0 ? -0.5f : 0.5f;
        // Half the obstacle's depth is added outward: for -14 the centre lies at -14.5 and the
        // near face at -14, so the table gives true probe distances.
        tv::SceneObject* block = Obstacle({at.x + c.alongX, 1, at.z + c.acrossZ + face}, {1, 2, 1});
        // Narrowed to span 4.25 to 4.75, clear of the points at 3 and 6. The probes are thin
        // lines, so even an obstacle 8 away goes unnoticed between them.
        if (std::abs(c.alongX - 4.5f) < 1e-3f) block->GetComponent<tv::BoxCollider>()->size = {0.5f, 2, 1};
        // The answer comes at once, without a frame, so the vehicle has not moved since the
        // obstacle was placed.
        EXPECT_EQ(m->BeginLaneChange(c.toLeft), c.starts) << c.what;
        tv::SceneObject::DestroyImmediate(block);
        m->gameObject()->SetActive(false);
    }
}

// A change moves one lane, four units, and must end within -6 to 6. It may cross z 0 only when
// both sides run the same way: from 2 to the left gives -2 with equal sides and is refused
// otherwise. The target of a refused case is only a filler.
TEST_F(Traffic, CentreLineAndRoadEdgesBoundLaneChanges) {
    struct Case {
        bool leftSame, rightSame;
        float z;
        bool toLeft;
        bool starts;
        float target;
    } cases[] = {
        {true, true, 2, true, true, -2},   {false, true, 2, true, false, 0},  {true, false, 2, true, false, 0},
        {false, true, -2, false, false, 0}, {false, true, -2, true, true, -6}, {false, true, 2, false, true, 6},
        {true, true, -2, false, true, 2},  {true, true, -6, true, false, 0},  {true, true, 6, false, false, 0},
        {false, true, -6, false, true, -2}, {true, true, 6, true, true, 2},
    };
    CarSpawner* s = QuietSpawner(true, true, {van});
    for (const auto& c : cases) {
        // Set before the spawn, because a vehicle's direction depends on the side rule when it is
        // placed.
        s->leftSameDirection = c.leftSame;
        s->rightSameDirection = c.rightSame;
        MoveObject* m = Calm(SpawnAt(s, c.z));
        ASSERT_NE(m, nullptr);
        const bool started = m->BeginLaneChange(c.toLeft);
        EXPECT_EQ(started, c.starts) << "z " << c.z << (c.toLeft ? " left" : " right") << " sides " << c.leftSame
                                     << c.rightSame;
        if (started) {
            EXPECT_EQ(m->nextPos, c.target);
        }
        m->gameObject()->SetActive(false);
    }
}

// An oncoming vehicle is turned by 180 degrees, so its own left is the road's right. The first two
// cases fail if the sideways move follows the vehicle's facing instead of the road's z axis.
TEST_F(Traffic, LaneChangesEndOnTheTargetLaneWhicheverWayTheVehicleFaces) {
    struct Case {
        bool leftSame;
        float from;
        bool toLeft;
        float to;
    } cases[] = {
        {false, -2, true, -6}, // oncoming, toward the road's edge
        {false, -6, false, -2}, // oncoming, toward the centre
        {true, 2, false, 6},
        {true, 6, true, 2},
        {true, -2, true, -6},
    };
    for (const auto& c : cases) {
        CarSpawner* s = QuietSpawner(c.leftSame, true, {van});
        // Starts far back: even an oncoming vehicle covers at most 1.05 a frame, so after 150
        // frames it is near x -242, well short of where vehicles are retired.
        MoveObject* m = Calm(SpawnAt(s, c.from, -400.0f));
        ASSERT_NE(m, nullptr);
        ASSERT_TRUE(m->BeginLaneChange(c.toLeft)) << c.from;
        float farthest = 0.0f;
        for (int f = 0; f < 150; ++f) {
            Frame();
            // Catches a swing past the outer lane that is corrected before the last frame, which
            // the final position alone would hide.
            farthest = std::max(farthest, std::abs(m->transform().position().z));
        }
        // An exact comparison: the change has to finish by setting the lane's own value, since
        // summed steps would leave a small remainder.
        EXPECT_EQ(m->transform().position().z, c.to) << "from " << c.from;
        EXPECT_LE(farthest, 6.0f);
        EXPECT_FALSE(m->isMovingLeft || m->isMovingRight);
        EXPECT_FALSE(m->lightLeft->activeSelf() || m->lightRight->activeSelf());
        tv::SceneObject::DestroyImmediate(m->gameObject());
        tv::SceneObject::DestroyImmediate(s->gameObject());
    }
}

TEST_F(Traffic, ContactStopsALaneChangeExceptWithTheRoad) {
    // The two rounds differ only in the other object's name, which decides whether the contact
    // counts.
    for (const char* other : {"bike", "road"}) {
        CarSpawner* s = QuietSpawner(true, true, {van});
        MoveObject* m = Calm(SpawnAt(s, 2.0f, -40.0f));
        ASSERT_NE(m, nullptr);
        ASSERT_TRUE(m->BeginLaneChange(false));
        Frames(2);
        // A dynamic body that the vehicle drives into.
        tv::SceneObject* body = scene->CreateRoot(other);
        // The box reaches from 1 to 3 ahead in the driving direction and the van's front is at
        // 2.5, so they overlap from the first of the five frames.
        body->transform().localPosition = m->transform().position() + tv::Vec3(2.0f, 1.0f, 0.0f);
        auto* rb = body->AddComponent<tv::Rigidbody>();
        rb->useGravity = false;
        // Holds the body in place while the vehicle pushes against it, so the contact lasts.
        rb->constraints = tv::RigidbodyConstraints::FreezeAll;
        body->AddComponent<tv::BoxCollider>()->size = {2, 2, 2};
        Frames(5);
        const bool stopped = std::string(other) != "road";
        // Only seven frames, 0.14 seconds, have passed since the change began, so in the road case
        // it must still be under way.
        EXPECT_EQ(m->isMovingRight, !stopped) << other;
        if (stopped) {
            EXPECT_FALSE(m->lightRight->activeSelf());
        }
        tv::SceneObject::DestroyImmediate(body);
        tv::SceneObject::DestroyImmediate(m->gameObject());
        tv::SceneObject::DestroyImmediate(s->gameObject());
    }
}

// Vehicles leave the list in two ways within one frame: one is destroyed, one is retired to the
// pool. The remaining two must keep their spawn order.
TEST_F(Traffic, ActiveListKeepsItsOrderWhenVehiclesLeaveIt) {
    CarSpawner* s = QuietSpawner(true, true, {van});
    MoveObject* a = SpawnAt(s, -6.0f);
    MoveObject* b = SpawnAt(s, -2.0f);
    MoveObject* c = SpawnAt(s, 2.0f);
    MoveObject* d = SpawnAt(s, 6.0f);
    ASSERT_TRUE(a && b && c && d);
    ASSERT_EQ(bike->moveObjectScript.size(), 4u);
    // A pickup the bike destroys, and a vehicle that has passed.
    tv::SceneObject::Destroy(b->gameObject());
    tv::Vec3 p = d->transform().position();
    p.x = 17.0f;
    d->transform().SetPosition(p);
    Frame();
    ASSERT_EQ(bike->moveObjectScript.size(), 2u);
    EXPECT_EQ(bike->moveObjectScript[0].get(), a);
    EXPECT_EQ(bike->moveObjectScript[1].get(), c);
    // Only the vehicle that drove past is pooled; the destroyed one must not be handed out again.
    EXPECT_EQ(s->PooledCount(), 1);
}

TEST_F(Traffic, HeadlightFlashRunsItsSequenceOnce) {
    CarSpawner* s = QuietSpawner(false, true, {van});
    MoveObject* m = SpawnAt(s, -2.0f);
    ASSERT_NE(m, nullptr);
    auto* flare = m->gameObject()->GetComponentInChildren<tv::LensFlare>(true);
    ASSERT_EQ(m->lights.size(), 1u);
    m->LightUp();
    EXPECT_TRUE(m->isLightUped);
    std::vector<float> seen;
    for (int f = 0; f < 100; ++f) {
        Frame();
        // Stores a brightness only when it changes, so the list shows the order of the steps and
        // not how many frames each one lasts.
        if (seen.empty() || seen.back() != flare->brightness) seen.push_back(flare->brightness);
    }
    // Three flashes, each falling back to 1. The 100 frames cover two seconds, so a sequence that
    // started over would add entries after the last 1.
    EXPECT_EQ(seen, (std::vector<float>{8, 1, 10, 1, 18, 1}));
}

TEST_F(Traffic, NoBikeMeansNoListButTrafficStillRuns) {
    // Has to come before the spawn, so that the vehicle finds no bike from its first start on.
    // Only the pointer is cleared; the component remains.
    CarControls::instance.Reset();
    CarSpawner* s = QuietSpawner(true, true, {van});
    // Two frames of at least 0.25 each take it from 15.9 to 16.4 or more, past the retiring point.
    MoveObject* m = SpawnAt(s, 2.0f, 15.9f);
    ASSERT_NE(m, nullptr);
    Frames(2);
    EXPECT_FALSE(m->gameObject()->activeSelf());
    EXPECT_EQ(s->PooledCount(), 1);
    EXPECT_TRUE(bike->moveObjectScript.empty());
}

// Both spawners over a long ride: waves keep coming, and the pools keep the number of objects
// ever made flat.
TEST_F(Traffic, LongRideReusesThePools) {
    auto lorry = PutTemplate("Test/Ride/Lorry", VehicleJson("Lorry", false, {0, 1.5f, 0}, {9, 3, 2.4f}));
    // Left active, unlike QuietSpawner's object, so the spawner's own routine sends the vehicles.
    tv::SceneObject* gm = scene->CreateRoot("Game Manager");
    auto* s = gm->AddComponent<CarSpawner>();
    s->leftSameDirection = false;
    s->rightSameDirection = true;
    s->startSpawnWait = 1.0f;
    s->carSpawnPos1 = {-160, 0, -6};
    s->carSpawnPos2 = {-160, 0, -2};
    s->carSpawnPos3 = {-160, 0, 2};
    s->carSpawnPos4 = {-160, 0, 6};
    s->cars = {van, lorry};
    tv::SceneObject* env = scene->CreateRoot("Environment");
    auto* e = env->AddComponent<EnvironmentSpawner>();
    e->spawnPos1 = {-100, 0, -13};
    e->spawnPos2 = {-100, 0, 13};
    e->objects = {PutTemplate("Test/Ride/Trees", SceneryJson("Trees", {"Oak", "Pine"})),
                  PutTemplate("Test/Ride/Barn", SceneryJson("Barn", {"Barn2"}))};
    // A pool makes a new object only when every object of its template is out: what a ride
    // ever makes is the sum of each template's busiest moment, however long it runs.
    std::map<std::pair<bool, int>, int> peak;
    std::map<MoveObject*, bool> wasOut;
    int uses = 0;
    // 600 simulated seconds, about 30000 frames.
    for (int f = 0; f < static_cast<int>(600.0f / kDt); ++f) {
        Frame();
        std::map<std::pair<bool, int>, int> out;
        for (auto& r : scene->roots()) {
            auto* m = r->GetComponent<MoveObject>();
            if (!m) continue;
            const bool now = r->activeSelf();
            // The car flag is part of the key because the two spawners number their pools
            // separately, and equal PoolIDs would otherwise be counted together.
            if (now) ++out[{m->car, m->PoolID}];
            // Counts a use when an object goes from off to on. An object not seen before reads as
            // off, so its first appearance counts as well.
            if (now && !wasOut[m]) ++uses;
            wasOut[m] = now;
        }
        for (auto& [key, n] : out) peak[key] = std::max(peak[key], n);
        if (f % 50 == 0) {
            // Once a second: each vehicle made is either on the road or in the pool, and the
            // bike's list holds as many as are on the road.
            ASSERT_EQ(s->ActiveCount() + s->PooledCount(), s->CreatedCount());
            ASSERT_EQ(static_cast<int>(bike->moveObjectScript.size()), s->ActiveCount());
        }
    }
    int carsPeak = 0, piecesPeak = 0;
    for (auto& [key, n] : peak) (key.first ? carsPeak : piecesPeak) += n;
    // The peaks may fall at different times: four vans at one moment and three lorries at another
    // require seven objects, even if seven were never out together.
    EXPECT_EQ(s->CreatedCount(), carsPeak);
    EXPECT_EQ(e->CreatedCount(), piecesPeak);
    EXPECT_GT(s->ActiveCount() + e->PooledCount(), 0);
    EXPECT_GT(uses, 10 * (s->CreatedCount() + e->CreatedCount())) << "the objects are used again and again";
    int parked = 0;
    for (auto& r : scene->roots())
        if (auto* m = r->GetComponent<MoveObject>(); m && !m->car) parked += !r->activeSelf();
    // Pieces that are switched off must all be in the pool; one that is off but not pooled would
    // be lost for reuse.
    EXPECT_EQ(parked, e->PooledCount());
}

} // namespace
