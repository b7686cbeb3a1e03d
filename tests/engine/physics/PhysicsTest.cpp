/*
 * Builds small scenes of colliders and bodies, then casts rays at them or runs fixed steps and
 * checks the hits, positions and callbacks. Tests place objects through the PhysicsTest fixture,
 * advance with Step, and read contact events back from Recorder components. Physics, SceneManager
 * and the MeshCollider hooks are global state, which the fixture resets around a test. Many casts
 * follow a transform change without a step between, because queries must see the scene as it is
 * now, while contact callbacks mostly come from steps. Expected numbers follow from unit boxes,
 * spheres of radius 0.5 and a step of 0.02 s.
 */
#include "engine/physics/Physics.h"

#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Mesh.h"
#include "engine/runner/Runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tv;

namespace {

// Records the contact and trigger callbacks its object receives.
class Recorder : public Component {
public:
    // One line per callback in order of arrival, made of the event and the other side's name, so
    // tests can compare the whole history or just its last entry.
    std::vector<std::string> log;
    // Copies, so contacts and velocities can be examined after the callback has returned. The
    // pointers inside are good only while the objects they name still exist.
    std::vector<Collision> enters;
    void OnTriggerEnter(Collider* c) override { log.push_back("TriggerEnter " + c->name()); }
    void OnTriggerStay(Collider* c) override { log.push_back("TriggerStay " + c->name()); }
    void OnTriggerExit(Collider* c) override { log.push_back("TriggerExit " + c->name()); }
    void OnCollisionEnter(const Collision& c) override {
        log.push_back("CollisionEnter " + c.otherObject->name);
        enters.push_back(c);
    }
    void OnCollisionStay(const Collision& c) override { log.push_back("CollisionStay " + c.otherObject->name); }
    void OnCollisionExit(const Collision& c) override { log.push_back("CollisionExit " + c.otherObject->name); }
    // Matches whole lines, so the event and the name must both be exact.
    int Count(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }
};

// Gives a test an empty scene, the mesh hook and helpers for building and stepping. The scene owns
// the objects that Box returns; tests just borrow the pointers.
class PhysicsTest : public ::testing::Test {
protected:
    // Also called by hand inside two tests to start a fresh scene for each table entry, so it has
    // to work on top of leftovers. It replaces scene, and object pointers from before the call
    // must not be used afterwards.
    void SetUp() override {
        Log::SetEcho(false);
        SceneManager::Reset();
        Physics::Reset();
        scene = SceneManager::NewEmptyScene("T");
        // As the runner installs it.
        MeshCollider::meshSource.triangles = [](const Mesh& m) {
            // Hands out pointers into the mesh rather than copies, so the mesh must outlive their
            // use. The revision goes along so that an edit can be told from unchanged data.
            return MeshTriangles{&m.vertices, &m.indices, m.revision};
        };
    }
    void TearDown() override {
        SceneManager::Reset();
        Physics::Reset();
        // Some tests install lambdas that capture their own locals by reference. Those locals are
        // gone by now, so the hooks must be emptied before another test could call them.
        MeshCollider::meshSource = {};
    }
    // Adds no Rigidbody, so the box is static until the caller adds one. With the default size its
    // faces lie 0.5 from the centre, which is where most expected distances come from.
    SceneObject* Box(const std::string& name, const Vec3& pos, const Vec3& size = Vec3(1.0f), bool trigger = false) {
        SceneObject* o = scene->CreateRoot(name);
        o->transform().localPosition = pos;
        auto* b = o->AddComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        return o;
    }
    // Frames of one fixed step each.
    static void Step(int n = 1) {
        // Passing exactly the fixed step as frame time makes one frame run one physics step, so
        // counts of Stay callbacks and distances travelled can be predicted.
        for (int i = 0; i < n; ++i) Runner::Step(Time::fixedDeltaTime);
    }
    Scene* scene = nullptr;
};

// Compares each component with an absolute tolerance. A failure is reported at these lines, so
// loops add a SCOPED_TRACE to tell which case it was.
void ExpectVec(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

std::shared_ptr<Mesh> QuadMesh() {
    // A 2×2 square in the x/y plane at z = 0.
    auto m = std::make_shared<Mesh>();
    m->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    // Two triangles share the diagonal from corner 0 to corner 2. Rays through (0, 0) or (0.5,
    // 0.5) land right on that edge.
    m->indices = {0, 1, 2, 0, 2, 3};
    return m;
}

TEST_F(PhysicsTest, RaycastReportsNearestColliderWithPointNormalAndDistance) {
    struct Case {
        const char* what;
        std::function<void(SceneObject*)> make;
        // Distance from the origin to the near surface of a target centred at z = 5. A box shifted
        // by -1 gives 5 - 1 - 0.5 = 3.5, and a default sphere scaled by 3 gives 5 - 1.5 = 3.5.
        float distance;
    };
    const std::vector<Case> cases = {
        {"box", [](SceneObject* o) { o->AddComponent<BoxCollider>(); }, 4.5f},
        {"scaled box", [](SceneObject* o) { o->transform().localScale = Vec3(2.0f); o->AddComponent<BoxCollider>(); }, 4.0f},
        {"box with center", [](SceneObject* o) { o->AddComponent<BoxCollider>()->center = {0, 0, -1}; }, 3.5f},
        {"sphere", [](SceneObject* o) { o->AddComponent<SphereCollider>()->radius = 1.0f; }, 4.0f},
        {"scaled sphere", [](SceneObject* o) { o->transform().localScale = Vec3(3.0f); o->AddComponent<SphereCollider>(); }, 3.5f},
        {"capsule along z", [](SceneObject* o) {
             auto* c = o->AddComponent<CapsuleCollider>();
             // Direction 2 is the z axis. The height includes the round caps, so the near tip lies
             // 4 / 2 = 2 before the centre, at distance 3.
             c->direction = 2;
             c->height = 4.0f;
         }, 3.0f},
        {"mesh", [](SceneObject* o) { o->AddComponent<MeshCollider>()->mesh = QuadMesh(); }, 5.0f},
        {"convex mesh", [](SceneObject* o) {
             auto m = std::make_shared<Mesh>();
             // The three bits of i choose the signs of x, y and z, giving the eight corners of a
             // cube of side 2; i = 5 gives (1, -1, 1). No indices are set, because a convex
             // collider needs just the points.
             for (int i = 0; i < 8; ++i) m->vertices.push_back({i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f});
             auto* c = o->AddComponent<MeshCollider>();
             c->mesh = m;
             c->convex = true;
         }, 4.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        SceneObject* target = scene->CreateRoot("Target");
        target->transform().localPosition = {0, 0, 5};
        c.make(target);
        // A second box further along the ray, with its face at 11.5, so returning any hit instead
        // of the nearest one would fail.
        Box("Behind", {0, 0, 12});
        RaycastHit hit;
        // The direction has length 2 on purpose. Distances must come back in world units; measured
        // in multiples of the direction, the plain box would give 2.25 instead of 4.5.
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));
        EXPECT_EQ(hit.collider->gameObject(), target);
        EXPECT_EQ(hit.gameObject(), target);
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
        ExpectVec(hit.point, {0, 0, c.distance}, 2e-3f);
        // The normal points back towards the ray's start, for the flat mesh too.
        ExpectVec(hit.normal, {0, 0, -1}, 1e-2f);
    }
}

TEST_F(PhysicsTest, RaycastHonoursLengthLayersTriggersAndActivity) {
    SceneObject* near = Box("Near", {0, 0, 5});
    near->layer = 8;
    SceneObject* far = Box("Far", {0, 0, 10});
    SceneObject* zone = Box("Zone", {0, 0, 2}, Vec3(1.0f), true);
    RaycastHit hit;

    // Near's front face is at 4.5, so a length of 4 falls short and 4.6 just reaches it.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.0f));
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 4.6f));
    EXPECT_EQ(hit.gameObject(), near); // triggers are ignored by default

    // The mask has one bit per layer. Far was left on layer 0, and Near on layer 8 does not block
    // the ray although it is closer.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, 1 << 0));
    EXPECT_EQ(hit.gameObject(), far);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, 1 << 8));
    EXPECT_EQ(hit.gameObject(), near);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, 1 << 3));

    // Zone's face at 1.5 is the nearest of all, so it wins as soon as triggers count.
    Physics::queriesHitTriggers = true;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), zone);
    Physics::queriesHitTriggers = false;

    // A disabled collider vanishes from the very next cast, and comes back as promptly when
    // enabled again.
    near->GetComponent<BoxCollider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), far);
    near->GetComponent<BoxCollider>()->SetEnabled(true);
    far->SetActive(false);
    near->transform().localPosition = {0, 5, 5}; // moved out of the ray, no step needed
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // A zero direction gives no hit rather than an error.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    // The ray begins at Near's centre, and a collider that contains the origin is not reported.
    // Far is inactive, so nothing else could answer.
    EXPECT_FALSE(Physics::Raycast({0, 5, 5}, {0, 0, 1}, hit)); // starts inside Near

    far->SetActive(true);
    // Near is out of the line and Zone is a trigger, which leaves Far alone.
    auto all = Physics::RaycastAll({0, 0, -20}, {0, 0, 1});
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].gameObject(), far);
}

TEST_F(PhysicsTest, RaycastAllListsEachColliderOnceNearestFirst) {
    // B is created before A although it is further away, so the order of creation cannot pass for
    // the order of distance.
    SceneObject* b = Box("B", {0, 0, 8});
    SceneObject* a = Box("A", {0, 0, 4});
    SceneObject* m = scene->CreateRoot("M");
    m->transform().localPosition = {0, 0, 12};
    m->AddComponent<MeshCollider>()->mesh = QuadMesh();
    // The ray meets M on the edge its two triangles share, yet M must be listed once.
    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject(), a);
    EXPECT_EQ(hits[1].gameObject(), b);
    EXPECT_EQ(hits[2].gameObject(), m);
    EXPECT_LT(hits[0].distance, hits[1].distance);
}

TEST_F(PhysicsTest, MeshColliderTakesTheMeshOfItsRenderer) {
    auto quad = QuadMesh();
    // Stands in for the renderer lookup: a MeshCollider without a mesh of its own asks this hook
    // for one. Objects other than Part get null.
    MeshCollider::meshSource.ofObject = [&](SceneObject* o) { return o->name == "Part" ? quad : nullptr; };
    SceneObject* part = scene->CreateRoot("Part");
    part->transform().localPosition = {0, 0, 3};
    part->AddComponent<MeshCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.5f, 0.5f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), part);
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);

    // Capture starts before the collider exists, so the message is caught whether adding or
    // syncing produces it. Two syncs follow to show that a collider left without a shape is logged
    // once, not on each sync.
    Log::BeginCapture();
    SceneObject* bare = scene->CreateRoot("Bare");
    bare->AddComponent<MeshCollider>();
    Physics::SyncTransforms();
    Physics::SyncTransforms();
    EXPECT_EQ(Log::CountCaptured("has no shape"), 1);
    Log::EndCapture();
}

TEST_F(PhysicsTest, MeshColliderFollowsAnEditedMesh) {
    auto quad = QuadMesh();
    SceneObject* part = scene->CreateRoot("Part");
    part->transform().localPosition = {0, 0, 3};
    part->AddComponent<MeshCollider>()->mesh = quad;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.5f, 0.5f, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    // The vertices are written in place, so the mesh pointer stays the same and MarkDirty has to
    // announce the change. The plane moves to 3 + 1 = 4 in world space.
    for (auto& v : quad->vertices) v.z = 1.0f;
    quad->MarkDirty();
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0.5f, 0.5f, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
}

TEST_F(PhysicsTest, TriggerEnterStayExitOnMovedBody) {
    SceneObject* zone = Box("Zone", {0, 0, 0}, Vec3(2.0f), true);
    auto* zoneRec = zone->AddComponent<Recorder>();
    SceneObject* mover = Box("Mover", {5, 0, 0});
    // At least one side needs a Rigidbody for any callback to come; a kinematic one keeps the
    // mover where the test puts it.
    mover->AddComponent<Rigidbody>()->isKinematic = true;
    auto* moverRec = mover->AddComponent<Recorder>();

    Step();
    EXPECT_TRUE(zoneRec->log.empty());
    // The zone covers x from -1 to 1. The mover covered 4.5 to 5.5 before and now covers 0 to 1,
    // so they overlap.
    mover->transform().localPosition = {0.5f, 0, 0};
    Step();
    // Comparing the whole log also shows that the step that enters sends no Stay; Stay begins with
    // the following step.
    EXPECT_EQ(zoneRec->log, std::vector<std::string>{"TriggerEnter Mover"});
    EXPECT_EQ(moverRec->log, std::vector<std::string>{"TriggerEnter Zone"});
    Step(2);
    EXPECT_EQ(zoneRec->Count("TriggerStay Mover"), 2);
    EXPECT_EQ(zoneRec->Count("TriggerEnter Mover"), 1);
    mover->transform().localPosition = {5, 0, 0};
    // Two steps, so an exit sent again while the two are apart would show up in the count.
    Step(2);
    EXPECT_EQ(zoneRec->log.back(), "TriggerExit Mover");
    EXPECT_EQ(moverRec->log.back(), "TriggerExit Zone");
    EXPECT_EQ(zoneRec->Count("TriggerExit Mover"), 1);
}

TEST_F(PhysicsTest, TriggerExitWhenTheOtherSideIsDeactivatedOrDestroyed) {
    SceneObject* zone = Box("Zone", {0, 0, 0}, Vec3(2.0f), true);
    auto* zoneRec = zone->AddComponent<Recorder>();
    SceneObject* mover = Box("Mover", {0, 0, 0});
    mover->AddComponent<Rigidbody>()->isKinematic = true;
    auto* moverRec = mover->AddComponent<Recorder>();
    Step();
    ASSERT_EQ(zoneRec->Count("TriggerEnter Mover"), 1);

    mover->SetActive(false);
    EXPECT_EQ(zoneRec->log.back(), "TriggerExit Mover"); // right away, the collider still valid
    EXPECT_EQ(moverRec->Count("TriggerExit Zone"), 0);   // the inactive side hears nothing
    // The exit was already delivered by SetActive, so later steps must not send it again.
    Step(2);
    EXPECT_EQ(zoneRec->Count("TriggerExit Mover"), 1);
    EXPECT_EQ(zoneRec->Count("TriggerStay Mover"), 0);

    // Coming back counts as a new overlap, so the next step sends Enter rather than Stay.
    mover->SetActive(true);
    Step();
    EXPECT_EQ(zoneRec->Count("TriggerEnter Mover"), 2);

    // Only the collider switched off: both sides hear the exit.
    mover->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(zoneRec->Count("TriggerExit Mover"), 2);
    EXPECT_EQ(moverRec->Count("TriggerExit Zone"), 1);
    mover->GetComponent<BoxCollider>()->SetEnabled(true);
    // Brings the pair into contact again, so that Destroy has an overlap to end.
    Step();

    // The exit arrives during Destroy, while the mover still exists; the memory goes at the end of
    // the frame. After that, mover and moverRec must not be touched, so the checks below use the
    // zone's record alone.
    SceneObject::Destroy(mover);
    EXPECT_EQ(zoneRec->Count("TriggerExit Mover"), 3);
    SceneManager::EndOfFrame(); // frees it
    // Steps on with the mover freed: the pair must be forgotten, or its exit would be sent a
    // second time.
    Step(2);
    EXPECT_EQ(zoneRec->Count("TriggerExit Mover"), 3);
    EXPECT_EQ(zoneRec->log.back(), "TriggerExit Mover");
}

TEST_F(PhysicsTest, CollidersWithoutRigidBodiesReportNothing) {
    SceneObject* a = Box("A", {0, 0, 0}, Vec3(2.0f), true);
    auto* rec = a->AddComponent<Recorder>();
    // Both a solid box and another trigger overlap A, so neither pairing reports anything without
    // a body.
    Box("B", {0.5f, 0, 0});
    Box("C", {0, 0.5f, 0}, Vec3(1.0f), true);
    Step(3);
    EXPECT_TRUE(rec->log.empty());
}

TEST_F(PhysicsTest, FallingBodyLandsOnBox) {
    SceneObject* ground = Box("Ground", {0, 0, 0}, {10, 1, 10});
    auto* groundRec = ground->AddComponent<Recorder>();
    SceneObject* ball = scene->CreateRoot("Ball");
    ball->transform().localPosition = {0, 5, 0};
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    auto* rb = ball->AddComponent<Rigidbody>();
    auto* ballRec = ball->AddComponent<Recorder>();

    // 150 steps are 3 s, enough to fall and come to rest. The ground's top is at 0.5 and the
    // ball's radius is 0.5, so its centre settles at 1.
    Step(150);
    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.03f);
    EXPECT_NEAR(ball->transform().position().x, 0.0f, 1e-3f);
    EXPECT_LT(glm::length(rb->velocity), 0.05f);

    ASSERT_EQ(ballRec->Count("CollisionEnter Ground"), 1);
    ASSERT_EQ(groundRec->Count("CollisionEnter Ball"), 1);
    EXPECT_GT(ballRec->Count("CollisionStay Ground"), 10);
    const Collision& hit = ballRec->enters[0];
    // In a Collision, collider and rigidbody belong to the other side and thisCollider to the
    // receiver. The ground has no body, so the ball sees a null rigidbody, while the ground below
    // sees the ball's.
    EXPECT_EQ(hit.collider, ground->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.thisCollider, ball->GetComponent<SphereCollider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_FALSE(hit.contacts.empty());
    ExpectVec(hit.contacts[0].normal, {0, 1, 0}, 1e-2f); // from the ground towards the ball
    EXPECT_NEAR(hit.contacts[0].point.y, 0.5f, 0.05f);
    EXPECT_GT(hit.relativeVelocity.y, 8.0f); // fell about 4.5 units: about 9.4 per second
    const Collision& seen = groundRec->enters[0];
    EXPECT_EQ(seen.rigidbody, rb);
    ExpectVec(seen.contacts[0].normal, {0, -1, 0}, 1e-2f);
    // Relative velocity is the other side's velocity minus the receiver's own. The ball falls, so
    // it sees the ground come up with positive y, and the ground sees the opposite sign. The
    // contact normal flips in the same way.
    EXPECT_LT(seen.relativeVelocity.y, -8.0f);

    // Lifted away: the contact ends.
    rb->useGravity = false;
    ball->transform().localPosition = {0, 5, 0};
    // Writing the transform leaves the velocity as it was, so it is cleared here to make the ball
    // stay at 5.
    rb->velocity = Vec3(0.0f);
    Step(2);
    EXPECT_EQ(ballRec->log.back(), "CollisionExit Ground");
    EXPECT_NEAR(ball->transform().position().y, 5.0f, 1e-3f);
}

TEST_F(PhysicsTest, BodyMovesItsChildColliders) {
    SceneObject* body = scene->CreateRoot("Body");
    body->transform().localPosition = {0, 0, 10};
    body->AddComponent<BoxCollider>();
    auto* rb = body->AddComponent<Rigidbody>();
    rb->useGravity = false;
    SceneObject* wheel = body->CreateChild("Wheel");
    wheel->transform().localPosition = {3, 0, 0};
    wheel->AddComponent<SphereCollider>();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit));
    // The hit names the object that holds the collider, while rigidbody() finds the body on its
    // parent.
    EXPECT_EQ(hit.gameObject(), wheel);
    EXPECT_EQ(hit.rigidbody(), rb);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), body);

    rb->velocity = {0, 10, 0};
    // 10 steps of 0.02 s at 10 per second. The child has to travel with the body, so the ray is
    // now cast at y = 2.
    Step(10); // 2 units up
    EXPECT_NEAR(body->transform().position().y, 2.0f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({3, 2, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), wheel);
}

TEST_F(PhysicsTest, ContactNamesTheChildColliderThatTouched) {
    // The ground covers x from 2 to 4. The body's own box ends at 0.5, so the wheel at x = 3 is
    // the one part that can land on it.
    SceneObject* ground = Box("Ground", {3, 0, 0}, {2, 1, 2});
    auto* groundRec = ground->AddComponent<Recorder>();
    SceneObject* body = scene->CreateRoot("Body");
    body->transform().localPosition = {0, 3, 0};
    body->AddComponent<BoxCollider>();
    body->AddComponent<Rigidbody>();
    auto* bodyRec = body->AddComponent<Recorder>();
    SceneObject* wheel = body->CreateChild("Wheel");
    wheel->transform().localPosition = {3, 0, 0};
    wheel->AddComponent<SphereCollider>();
    auto* wheelRec = wheel->AddComponent<Recorder>();

    // Stops at the first contact. The body is held up at one end and would go on to turn, which
    // could bring further contacts. The limit of 100 steps keeps a missed contact from looping for
    // ever.
    for (int i = 0; i < 100 && groundRec->enters.empty(); ++i) Step();
    ASSERT_EQ(groundRec->enters.size(), 1u);
    // The ground hears about the wheel and its object, not about the parent that carries the
    // Rigidbody.
    EXPECT_EQ(groundRec->enters[0].collider, wheel->GetComponent<SphereCollider>());
    EXPECT_EQ(groundRec->enters[0].otherObject, wheel);
    // The wheel's object and the body's object both hear it, about the wheel's collider.
    ASSERT_EQ(wheelRec->enters.size(), 1u);
    ASSERT_EQ(bodyRec->enters.size(), 1u);
    EXPECT_EQ(bodyRec->enters[0].thisCollider, wheel->GetComponent<SphereCollider>());
    EXPECT_EQ(bodyRec->enters[0].otherObject, ground);
}

TEST_F(PhysicsTest, GravityFlagsAndFreezeConstraints) {
    // The callers space the spheres 5 apart, so they never touch and any movement comes from the
    // flags.
    auto make = [&](const std::string& name, float x) {
        SceneObject* o = scene->CreateRoot(name);
        o->transform().localPosition = {x, 10, 0};
        o->AddComponent<SphereCollider>();
        return o->AddComponent<Rigidbody>();
    };
    Rigidbody* falls = make("Falls", 0);
    Rigidbody* floats = make("Floats", 5);
    floats->useGravity = false;
    Rigidbody* frozen = make("Frozen", 10);
    frozen->constraints = RigidbodyConstraints::FreezePositionY;
    Rigidbody* kinematic = make("Kinematic", 15);
    kinematic->isKinematic = true;
    // Half a second of falling is roughly 1.2 units under normal gravity, enough to pass below 9.
    Step(25);
    EXPECT_LT(falls->transform().position().y, 9.0f);
    EXPECT_NEAR(floats->transform().position().y, 10.0f, 1e-4f);
    EXPECT_NEAR(frozen->transform().position().y, 10.0f, 1e-4f);
    EXPECT_NEAR(kinematic->transform().position().y, 10.0f, 1e-4f);

    // VelocityChange sets the speed without regard to mass and takes effect in the next step.
    floats->AddForce({0, 0, 5}, ForceMode::VelocityChange);
    Step(5); // 0.1 s at 5 per second
    EXPECT_NEAR(floats->transform().position().z, 0.5f, 1e-3f);
    EXPECT_NEAR(floats->velocity.z, 5.0f, 1e-3f);
}

TEST_F(PhysicsTest, MovesAndForces) {
    SceneObject* lift = Box("Lift", {0, 0, 0});
    auto* kin = lift->AddComponent<Rigidbody>();
    kin->isKinematic = true;
    // Queued, not applied: the transform still reads 0 until a step runs.
    kin->MovePosition({0, 1, 0});
    EXPECT_NEAR(lift->transform().position().y, 0.0f, 1e-6f); // happens in the step
    Step();
    EXPECT_NEAR(lift->transform().position().y, 1.0f, 1e-6f);

    SceneObject* puck = scene->CreateRoot("Puck");
    puck->transform().localPosition = {10, 0, 0};
    puck->AddComponent<SphereCollider>();
    auto* rb = puck->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->mass = 2.0f;
    rb->AddForce({100, 0, 0}); // 50 per second² for one step of 0.02 s
    Step();
    EXPECT_NEAR(rb->velocity.x, 1.0f, 1e-4f);
    // An impulse is divided by the mass but not spread over time: 2 / 2 adds 1 to the speed.
    rb->AddForce({2, 0, 0}, ForceMode::Impulse);
    Step();
    EXPECT_NEAR(rb->velocity.x, 2.0f, 1e-4f);
    rb->MovePosition({20, 0, 0}); // a dynamic body teleports
    Step();
    // The teleport keeps the velocity of 2, so the same step carries the puck 2 * 0.02 = 0.04
    // further. The same holds after the transform write below.
    EXPECT_NEAR(puck->transform().position().x, 20.04f, 1e-3f);
    puck->transform().localPosition = {30, 0, 0}; // so does moving its transform
    Step();
    EXPECT_NEAR(puck->transform().position().x, 30.04f, 1e-3f);
}

TEST_F(PhysicsTest, CallbackDestroyingTheOtherSideIsSafe) {
    class Killer : public Component {
    public:
        // Removes the other object in the middle of the step's callbacks, while calls for that
        // object and for further pairs may still be waiting.
        void OnTriggerEnter(Collider* other) override { SceneObject::DestroyImmediate(other->gameObject()); }
    };
    SceneObject* zone = Box("Zone", {0, 0, 0}, Vec3(4.0f), true);
    zone->AddComponent<Killer>();
    for (int i = 0; i < 3; ++i) {
        // At x = 0, 0.5 and 1 all three overlap the zone from the start, so their Enter callbacks
        // fall in the same step.
        SceneObject* m = Box("M" + std::to_string(i), {0.5f * i, 0, 0});
        m->AddComponent<Rigidbody>()->isKinematic = true;
        // Gives the victim a listener of its own, so a callback addressed to a destroyed object is
        // part of the test.
        m->AddComponent<Recorder>();
    }
    Step(2);
    // Only the zone is left. The ray passes through it but finds nothing, because it is a trigger.
    EXPECT_EQ(scene->roots().size(), 1u);
    EXPECT_FALSE(Physics::Raycast({0, 0, -10}, {0, 0, 1}));
}

TEST_F(PhysicsTest, ComponentsReadTheirFieldsFromJson) {
    // The loader needs the component types registered before it meets their names in the JSON.
    RegisterPhysicsTypes();
    Log::BeginCapture();
    SceneObject* o = SceneLoader::InstantiateJson(
        Json::parse(R"({"name": "Crate", "components": [
            {"type": "BoxCollider", "center": [0, 1, 0], "size": [2, 3, 4], "isTrigger": true},
            {"type": "CapsuleCollider", "radius": 0.25, "height": 3, "direction": 7},
            {"type": "Rigidbody", "mass": -2, "drag": 0.5, "angularDrag": 1, "useGravity": false,
             "isKinematic": true, "constraints": ["FreezePositionY", "FreezeRotation"]}]})"),
        nullptr);
    // A refused value is logged once under "Type.field" and does not spoil its neighbours: the
    // capsule's radius, checked below, is still read.
    EXPECT_EQ(Log::CountCaptured("CapsuleCollider.direction"), 1);
    EXPECT_EQ(Log::CountCaptured("Rigidbody.mass"), 1);
    Log::EndCapture();
    ASSERT_NE(o, nullptr);
    auto* box = o->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    ExpectVec(box->center, {0, 1, 0});
    ExpectVec(box->size, {2, 3, 4});
    EXPECT_TRUE(box->isTrigger);
    auto* cap = o->GetComponent<CapsuleCollider>();
    EXPECT_FLOAT_EQ(cap->radius, 0.25f);
    EXPECT_EQ(cap->direction, 1); // 7 is refused: logged, default kept
    auto* rb = o->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(rb->mass, 1.0f); // a negative mass is refused
    EXPECT_FLOAT_EQ(rb->drag, 0.5f);
    EXPECT_FALSE(rb->useGravity);
    EXPECT_TRUE(rb->isKinematic);
    // The names in the JSON array are combined into one set of flags.
    EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
}

TEST_F(PhysicsTest, MeshColliderReadsItsMeshThroughTheHook) {
    RegisterPhysicsTypes();
    auto quad = QuadMesh();
    // Turns the path in the JSON into a mesh; null means there is no such resource.
    MeshCollider::meshSource.load = [&](const std::string& path) { return path == "Quad" ? quad : nullptr; };
    // The argument is pasted in as raw JSON, so a string has to bring its own quotes. That lets
    // the same helper try a path, null and a number.
    auto read = [](const char* mesh) {
        SceneObject* o = SceneLoader::InstantiateJson(
            Json::parse(std::string(R"({"name": "M", "components": [{"type": "MeshCollider", "mesh": )") + mesh + "}]}"),
            nullptr);
        return o ? o->GetComponent<MeshCollider>() : nullptr;
    };
    Log::BeginCapture();
    MeshCollider* found = read(R"("Quad")");
    MeshCollider* missing = read(R"("Nothing")");
    MeshCollider* none = read("null");
    EXPECT_EQ(Log::CountCaptured("Nothing: resource not found"), 1);
    // A missing resource and an explicit null are not errors of type. Null is accepted quietly,
    // and the number 5 below is what triggers the field message.
    EXPECT_EQ(Log::CountCaptured("MeshCollider.mesh"), 0);
    read("5");
    EXPECT_EQ(Log::CountCaptured("MeshCollider.mesh"), 1);
    Log::EndCapture();
    ASSERT_TRUE(found && missing && none);
    // Compares shared pointers: the collider holds the very mesh the hook returned, not a copy.
    EXPECT_EQ(found->mesh, quad);
    EXPECT_EQ(missing->mesh, nullptr);
    EXPECT_EQ(none->mesh, nullptr);
}

} // namespace

// A collider without a body follows every move of an ancestor, however deep, and of itself.
TEST_F(PhysicsTest, StaticColliderFollowsItsAncestors) {
    SceneObject* root = scene->CreateRoot("Root");
    SceneObject* mid = root->CreateChild("Mid");
    SceneObject* leaf = mid->CreateChild("Leaf");
    leaf->transform().localPosition = {0, 0, 5};
    leaf->AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 2e-3f);
    // The moves add up. The leaf's centre goes from z = 5 to 7, then the turn puts it at 2 - 5 =
    // -3, and halving the scale puts it at 2 - 2.5 = -0.5.
    const std::vector<std::pair<const char*, std::function<void()>>> moves = {
        {"root moves", [&] { root->transform().localPosition = {0, 0, 2}; }},
        {"middle turns", [&] { mid->transform().SetLocalEulerAngles({0, 180, 0}); }},
        {"middle grows", [&] { mid->transform().localScale = Vec3(0.5f); }},
    };
    for (const auto& [what, move] : moves) {
        SCOPED_TRACE(what);
        move();
        // Taken from the transform after the move, so the cast checks that physics agrees with the
        // hierarchy.
        const Vec3 centre = leaf->transform().position();
        ASSERT_TRUE(Physics::Raycast(centre - Vec3(0, 0, 10), {0, 0, 1}, hit));
        EXPECT_EQ(hit.gameObject(), leaf);
        // The near face is half the scaled size before the centre. After the last move that is
        // -0.5 - 0.25 = -0.75.
        EXPECT_NEAR(hit.point.z, centre.z - 0.5f * leaf->transform().lossyScale().z, 2e-3f);
    }
}

// Every ray comes after other casts, so the world has already seen the scene once; each move
// is then seen by the very next cast, without a step between.
TEST_F(PhysicsTest, RaySeesAColliderMovedByItsTransformBeforeTheCast) {
    struct Case {
        const char* what;
        std::function<SceneObject*(Scene*)> make;      // returns the object whose collider is cast at
        std::function<void(SceneObject*)> move;        // moves it to x = 4
    };
    // Gravity is off so that the step taken before the move does not pull a dynamic body out of
    // the ray.
    auto body = [](SceneObject* o, bool kinematic) {
        auto* rb = o->AddComponent<Rigidbody>();
        rb->isKinematic = kinematic;
        rb->useGravity = false;
    };
    const std::vector<Case> cases = {
        {"static", [](Scene* s) { auto* o = s->CreateRoot("T"); o->AddComponent<BoxCollider>(); return o; },
         [](SceneObject* o) { o->transform().localPosition.x = 4; }},
        {"kinematic body", [&](Scene* s) { auto* o = s->CreateRoot("T"); body(o, true); o->AddComponent<BoxCollider>(); return o; },
         [](SceneObject* o) { o->transform().localPosition.x = 4; }},
        {"dynamic body", [&](Scene* s) { auto* o = s->CreateRoot("T"); body(o, false); o->AddComponent<BoxCollider>(); return o; },
         [](SceneObject* o) { o->transform().localPosition.x = 4; }},
        {"child of a body", [&](Scene* s) {
             auto* o = s->CreateRoot("Body");
             body(o, true);
             auto* c = o->CreateChild("T");
             c->AddComponent<BoxCollider>();
             return c;
         }, [](SceneObject* o) { o->transform().localPosition.x = 4; }},
        {"body moving its child", [&](Scene* s) {
             // The collider sits on the child and the body on its parent. The move shifts the
             // parent, so the child's own local position never changes.
             auto* o = s->CreateRoot("Body");
             body(o, false);
             auto* c = o->CreateChild("T");
             c->AddComponent<BoxCollider>();
             return c;
         }, [](SceneObject* o) { o->parent()->transform().localPosition.x = 4; }},
        {"trigger on a body", [&](Scene* s) {
             // Without this the cast would pass through the trigger and the case could not find
             // its target.
             Physics::queriesHitTriggers = true;
             auto* o = s->CreateRoot("T");
             body(o, true);
             o->AddComponent<BoxCollider>()->isTrigger = true;
             return o;
         }, [](SceneObject* o) { o->transform().localPosition.x = 4; }},
        {"by its ancestor", [](Scene* s) {
             // Two levels lie between the collider and the object that moves, so looking at the
             // direct parent alone would miss the change.
             auto* o = s->CreateRoot("Root")->CreateChild("Mid")->CreateChild("T");
             o->AddComponent<BoxCollider>();
             return o;
         }, [](SceneObject* o) { o->parent()->parent()->transform().localPosition.x = 4; }},
        {"to another parent", [](Scene* s) {
             // The new parent already stands at x = 4. SetParent is called with false, so the
             // local position of 0 is kept and the world position jumps to 4.
             s->CreateRoot("Away")->transform().localPosition.x = 4;
             auto* o = s->CreateRoot("T");
             o->AddComponent<BoxCollider>();
             return o;
         }, [](SceneObject* o) { o->SetParent(SceneManager::Find("Away"), false); }},
        {"by its centre", [](Scene* s) { auto* o = s->CreateRoot("T"); o->AddComponent<BoxCollider>(); return o; },
         [](SceneObject* o) { o->GetComponent<BoxCollider>()->center.x = 4; }},
        {"into a body", [&](Scene* s) { auto* o = s->CreateRoot("T"); o->AddComponent<BoxCollider>(); return o; },
         [&](SceneObject* o) {
             // The collider changes from static to belonging to a body and moves at once, with no
             // step to take in either change.
             body(o, true);
             o->transform().localPosition.x = 4;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        SceneObject* other = Box("Other", {-4, 0, 10});
        SceneObject* target = c.make(scene);
        RaycastHit hit;
        // The first cast makes physics take in the target at its starting place, so a stale
        // position would show in the casts after the move.
        ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
        EXPECT_EQ(hit.gameObject(), target);
        Step(); // the world has stepped once with it in place
        ASSERT_TRUE(Physics::Raycast({-4, 0, 5}, {0, 0, 1}, hit));
        EXPECT_EQ(hit.gameObject(), other);
        c.move(target);
        ASSERT_TRUE(Physics::Raycast({4, 0, -5}, {0, 0, 1}, hit)) << "where it went";
        EXPECT_EQ(hit.gameObject(), target);
        EXPECT_NEAR(hit.distance, 4.5f, 2e-3f);
        // From z = -5, a length of 10 reaches z = 5, well past the old place at z = 0. A hit here
        // would mean that the collider had been left behind or doubled.
        EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 10.0f)) << "where it was";
        // Moved back and cast again before anything else runs.
        c.move(target);
        other->transform().localPosition.x = -6;
        EXPECT_TRUE(Physics::Raycast({-6, 0, 5}, {0, 0, 1}, hit));
        EXPECT_EQ(hit.gameObject(), other);
    }
}

// Casts after a step, or after other casts, with nothing moved in between: bodies the step moved
// and everything standing still are still where they are.
TEST_F(PhysicsTest, CastAfterNothingMovedStillSeesEverything) {
    SceneObject* still = Box("Still", {-6, 0, 0});
    SceneObject* kin = Box("Kinematic", {-3, 0, 0});
    kin->AddComponent<Rigidbody>()->isKinematic = true;
    SceneObject* moving = Box("Moving", {0, 0, 0});
    auto* rb = moving->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->velocity = {0, -40, 0}; // well out of its bounds of the step before, every step
    // A kinematic body with a collider of its own and another on a child 3 units further along x,
    // so one move has to carry both.
    SceneObject* pushed = Box("Pushed", {3, 0, 0});
    auto* prb = pushed->AddComponent<Rigidbody>();
    prb->isKinematic = true;
    SceneObject* child = pushed->CreateChild("Child");
    child->transform().localPosition = {3, 0, 0};
    child->AddComponent<SphereCollider>();
    auto seesAll = [&](const char* when) {
        SCOPED_TRACE(when);
        for (SceneObject* o : {still, kin, moving, pushed, child}) {
            SCOPED_TRACE(o->name);
            // The ray is aimed by the transform, so a hit at 4.5 means that the collider is
            // exactly there. The number fits the boxes and the sphere, which both reach 0.5 from
            // their centre.
            const Vec3 p = o->transform().position();
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(p - Vec3(0, 0, 5), {0, 0, 1}, hit));
            EXPECT_EQ(hit.gameObject(), o);
            EXPECT_NEAR(hit.distance, 4.5f, 2e-3f);
        }
        // The line runs along x at y = 0. Still and Kinematic are always on it, Pushed and Child
        // are at y = 5, and Moving counts until its first step takes it to -0.8.
        const bool onLine = std::abs(moving->transform().position().y) < 0.5f;
        EXPECT_EQ(Physics::RaycastAll({-20, 0, 0}, {1, 0, 0}, 40.0f).size(), onLine ? 3u : 2u) << "still and kinematic";
    };
    pushed->transform().localPosition.y = 5; // off the line along x
    seesAll("before any step");
    seesAll("again");
    for (int i = 0; i < 4; ++i) {
        Step();
        // Waits for the next step, so the casts that follow must find Pushed and Child where the
        // finished step left them, not at the requested place.
        prb->MovePosition(pushed->transform().position() + Vec3(0, 0, 1));
        // The box drops 40 * 0.02 = 0.8 per step, so after step i + 1 it is at -0.8 * (i + 1), a
        // little below the bound.
        EXPECT_LT(moving->transform().position().y, -0.7f * (i + 1));
        seesAll("after a step");
        // Repeats the casts with nothing changed, to show that the first round did not disturb
        // what the second one sees.
        seesAll("and again");
    }
    // An explicit sync with nothing to take over must leave the colliders in place too.
    Physics::SyncTransforms();
    seesAll("after a sync");
}
