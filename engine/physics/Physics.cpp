/*
 * Keeps a Bullet world in step with the scene's colliders and rigid bodies, runs the simulation
 * and answers ray casts. Components register when enabled; Sync then compares the scene with
 * cached poses and shape keys and rebuilds or moves just the Bullet objects that differ. Solid
 * colliders below a rigid body become children of that body's compound shape, while triggers and
 * colliders without a body get an object of their own. Simulate runs Sync, one Bullet step, the
 * copy of poses and velocities back to the scene, and last the contact callbacks, in that order.
 * Ray casts sync first as well, but leave pending forces and moves for the next step. The state
 * lives in a single World without locks.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace tv {

// Callbacks that supply mesh data. Each is tested before use, so mesh colliders simply get no
// shape or mesh while they are unset.
MeshCollider::MeshSource MeshCollider::meshSource;
bool Physics::queriesHitTriggers = false;

namespace physics_detail {
namespace {

// Broadphase groups. Colliders without a rigid body never meet each other.
constexpr int kStaticGroup = 1;
constexpr int kKinematicGroup = 2;
constexpr int kDynamicGroup = 4;
constexpr int kAllGroups = kStaticGroup | kKinematicGroup | kDynamicGroup;
// Contact points nearer than this count as touching (Bullet keeps points a little apart too).
constexpr float kTouchSlop = 0.01f;
const Vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};

// Bullet pairs two objects when each one's mask holds the other's group. The static mask is 2 | 4
// = 6, which lacks group 1, so static objects produce no pairs among themselves.
int MaskFor(int group) { return group == kStaticGroup ? (kKinematicGroup | kDynamicGroup) : kAllGroups; }

btVector3 Bt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 Tv(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion Bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
// glm's constructor takes w first and Bullet's takes it last. Normalising removes the drift that
// simulation adds.
Quat Tv(const btQuaternion& q) { return glm::normalize(Quat(q.w(), q.x(), q.y(), q.z())); }
btTransform Pose(const Vec3& p, const Quat& q) { return btTransform(Bt(glm::normalize(q)), Bt(p)); }

bool Near(const Vec3& a, const Vec3& b) { return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(1e-6f))); }
// q and -q are the same rotation, hence the absolute value of the dot product.
bool Near(const Quat& a, const Quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-7f; }

// Bitwise: equal bits give equal results, and a NaN equals itself.
template <class T>
bool Same(const T& a, const T& b) {
    // T must be free of padding, whose bytes could differ between equal values. 0.0 and -0.0 count
    // as different, which costs no more than a repeated update.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

} // namespace

// The local poses up an object's chain as last seen. While they stay the same, so do the
// object's world pose, its scale and its pose relative to any ancestor.
struct ChainPose {
    enum : int { kPose = 1, kLinks = 2 }; // what changed: a local pose, or the chain itself
    struct Level {
        const Transform* t;
        float v[10];
    };
    // Padding would make equal levels look different. With 8-byte pointers the size is 8 + 40 = 48
    // bytes.
    static_assert(sizeof(Level) == sizeof(void*) + 10 * sizeof(float), "Level is compared bitwise");
    std::vector<Level> levels;

    // Compares the chain from the object up to the root with the stored one, stores the new values
    // and returns what differed. The first call returns both flags; a moved parent gives kPose, a
    // new parent kPose and kLinks.
    int Update(const Transform& t) {
        int changed = 0;
        size_t i = 0;
        for (const Transform* p = &t; p; p = p->parent(), ++i) {
            const Vec3& lp = p->localPosition;
            const Quat& lr = p->localRotation;
            const Vec3& ls = p->localScale;
            const Level l{p, {lp.x, lp.y, lp.z, lr.w, lr.x, lr.y, lr.z, ls.x, ls.y, ls.z}};
            if (i == levels.size()) {
                levels.push_back(l);
                changed |= kPose | kLinks;
            } else if (!Same(levels[i], l)) {
                // Must be tested before the level is overwritten. A different transform at the
                // same depth means that the object or an ancestor was reparented.
                if (levels[i].t != l.t) changed |= kLinks;
                levels[i] = l;
                changed |= kPose;
            }
        }
        // The chain became shorter, so the levels left over from the old parents are dropped.
        if (i != levels.size()) {
            levels.resize(i);
            changed |= kPose | kLinks;
        }
        return changed;
    }
};

// What a Bullet object's user pointer leads to.
struct Owner {
    // Tells which derived entry this is. User pointers are stored as Owner*, and have to be read
    // back as Owner* before the cast to the derived type.
    bool isBody = false;
};

// The values a Bullet shape and its trigger flag are built from. Sync rebuilds when the key
// differs, so a new shape parameter has to be added here too, or changes to it go unnoticed.
struct ShapeKey {
    Collider::Shape shape = Collider::Shape::Box;
    bool trigger = false;
    Vec3 center{0.0f};
    Vec3 size{0.0f};
    float radius = 0.0f;
    float height = 0.0f;
    int direction = 1;
    const Mesh* mesh = nullptr;
    // Lets an edit inside the same Mesh object be seen, which the pointer alone would not show.
    uint64_t meshRevision = 0;
    bool convex = false;
    Vec3 scale{1.0f};
    bool operator==(const ShapeKey&) const = default;
};

struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    // The triangle shape refers to this data without owning it, so both have to live equally long.
    std::unique_ptr<btTriangleMesh> triangles;
    bool concave = false;
};

struct BodyEntry;

struct ColliderEntry : Owner {
    Collider* collider = nullptr;
    // Comes from a rising counter and is not reused, so a pair key cannot come to mean a later
    // collider.
    uint64_t id = 0;
    ShapeKey key;
    std::shared_ptr<Mesh> mesh; // keeps the mesh the shape was built from
    // Set once the collider has been dealt with, even if it yielded no shape; RemoveBody clears it
    // to force a rebuild.
    bool placed = false;
    bool inCompound = false;
    // One flag for two warnings: no shape, and a hull used in place of triangles.
    bool warnedEmpty = false;
    BodyEntry* body = nullptr; // the rigid body that moves it, as placed
    int group = 0;
    BuiltShape built;
    std::unique_ptr<btCollisionObject> object; // its own object, when not part of a body
    // What the last sync found, valid while the chain and the set of bodies stay the same.
    ChainPose chain;
    // The world's generation starts at 1, so 0 makes the first sync look for the rigid body.
    uint64_t ownerGeneration = 0;
    Rigidbody* ownerRb = nullptr;
    BodyEntry* ownerBody = nullptr;
    Vec3 scale{1.0f};
    bool localValid = false; // localPos/localRot hold its pose in ownerRb's frame for localCentre
    Vec3 localCentre{0.0f}, localPos{0.0f};
    Quat localRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool placedValid = false; // its own object stands where the chain and placedCentre put it
    Vec3 placedCentre{0.0f};
};

// One solid collider as part of a body. The pose is compared as well, so moving a child relative
// to its body rebuilds the compound.
struct Member {
    ColliderEntry* entry;
    ShapeKey key;
    Vec3 localPos;
    Quat localRot;
    bool operator==(const Member& o) const {
        return entry == o.entry && key == o.key && localPos == o.localPos && localRot == o.localRot;
    }
};

// Declaration order matters: members are destroyed in reverse, so the Bullet body goes before its
// motion state and compound, and the compound before the child shapes it points to.
struct BodyEntry : Owner {
    Rigidbody* rb = nullptr;
    uint64_t id = 0;
    // members is what the compound was built from; pending is what the current sync found. A
    // difference causes a rebuild.
    std::vector<Member> members, pending;
    std::vector<ColliderEntry*> children; // compound child index -> collider (nullptr: gone)
    // Parallel to children: entry i belongs to compound child i.
    std::vector<BuiltShape> shapes;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    bool kinematic = false;
    float mass = 1.0f;
    bool dirty = true;
    bool havePose = false;
    // The pose last exchanged with Bullet. If the transform differs from it, something other than
    // the simulation moved the object.
    Vec3 lastPos{0.0f};
    Quat lastRot{1.0f, 0.0f, 0.0f, 0.0f};
    // Velocity before contacts are solved. Collision events report it because the step itself has
    // already changed the body's velocity.
    Vec3 preVelocity{0.0f};
    ChainPose chain; // of the rigid body's object; worldPos/worldRot follow from it
    Vec3 worldPos{0.0f};
    Quat worldRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool pushedValid = false; // kinematic: the world holds pushedPos/pushedRot
    Vec3 pushedPos{0.0f};
    Quat pushedRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool aabbStale = false; // moved by a step since its bounds were last put in the broadphase
};

struct PairState {
    Ref<Collider> a, b;
    bool trigger = false;
};

using PairKey = std::pair<uint64_t, uint64_t>;

struct World {
    // Declared in the order of construction: the dispatcher needs the configuration, and the world
    // needs all four.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<ColliderEntry>> colliders; // in enable order
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    // Pairs touching after the last step. CollectContacts compares new contacts with it to tell
    // enter, stay and exit apart; the ordered map gives events a repeatable order.
    std::map<PairKey, PairState> pairs;
    uint64_t nextId = 1;
    uint64_t bodyGeneration = 1;             // changes whenever a rigid body comes or goes
    std::vector<btCollisionObject*> moved;   // placed by this sync: their bounds are due
    std::vector<RaycastHit> castHits;        // scratch of single ray casts
    Vec3 gravity = kDefaultGravity;
    World() { world.setGravity(Bt(gravity)); }
};

namespace {

World& W() {
    static World* w = new World();
    return *w;
}

ColliderEntry* FindCollider(const Collider* c) {
    for (auto& e : W().colliders)
        if (e->collider == c) return e.get();
    return nullptr;
}

BodyEntry* FindBody(const Rigidbody* rb) {
    for (auto& e : W().bodies)
        if (e->rb == rb) return e.get();
    return nullptr;
}

// The nearest active rigid body wins, beginning with the object itself. A disabled one is passed
// over, and the search goes on to the parents.
Rigidbody* OwnerRigidbody(const SceneObject* obj) {
    for (const SceneObject* o = obj; o; o = o->parent())
        for (auto& c : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

std::string Describe(const Collider* c) {
    return std::string(c->TypeName()) + " on " + (c->gameObject() ? c->gameObject()->Path() : std::string("?"));
}

// Also hands out the mesh itself, which the caller stores so that the pointer in the key stays
// valid.
ShapeKey MakeKey(const Collider* c, const Vec3& scale, std::shared_ptr<Mesh>& meshOut) {
    ShapeKey k;
    k.shape = c->shape();
    k.trigger = c->isTrigger;
    k.scale = scale;
    switch (c->shape()) {
    case Collider::Shape::Box: {
        auto* b = static_cast<const BoxCollider*>(c);
        k.center = b->center;
        // Negative sizes count as their absolute value, since Bullet works with positive half
        // sizes.
        k.size = glm::abs(b->size);
        break;
    }
    case Collider::Shape::Sphere: {
        auto* s = static_cast<const SphereCollider*>(c);
        k.center = s->center;
        k.radius = std::abs(s->radius);
        break;
    }
    case Collider::Shape::Capsule: {
        auto* s = static_cast<const CapsuleCollider*>(c);
        k.center = s->center;
        k.radius = std::abs(s->radius);
        k.height = std::abs(s->height);
        // The direction later indexes the scale vector and so has to stay within 0..2.
        k.direction = std::clamp(s->direction, 0, 2);
        break;
    }
    case Collider::Shape::Mesh: {
        auto* m = static_cast<const MeshCollider*>(c);
        meshOut = m->EffectiveMesh();
        k.mesh = meshOut.get();
        k.meshRevision = meshOut && MeshCollider::meshSource.triangles ? MeshCollider::meshSource.triangles(*meshOut).revision : 0;
        k.convex = m->convex;
        break;
    }
    }
    return k;
}

// Returns an empty result when there is nothing to build from; callers have to check shape. Scale
// is baked into the dimensions, as Bullet poses carry none.
BuiltShape BuildShape(const ShapeKey& k, const Mesh* mesh, bool needConvex) {
    BuiltShape out;
    const Vec3 s = k.scale;
    switch (k.shape) {
    case Collider::Shape::Box: {
        const Vec3 half = k.size * s * 0.5f;
        auto box = std::make_unique<btBoxShape>(Bt(half));
        const float minHalf = std::min(half.x, std::min(half.y, half.z));
        // The margin is capped at a quarter of the thinnest half size, so it cannot use up a flat
        // box: a plate 0.1 thick has a half size of 0.05 and gets 0.0125.
        box->setMargin(std::min(0.04f, 0.25f * minHalf));
        out.shape = std::move(box);
        break;
    }
    case Collider::Shape::Sphere:
        // A sphere cannot be stretched, so the largest scale axis sets its radius.
        out.shape = std::make_unique<btSphereShape>(k.radius * std::max(s.x, std::max(s.y, s.z)));
        break;
    case Collider::Shape::Capsule: {
        const int a = k.direction;
        // The radius follows the larger of the two scales across the axis. With direction 1,
        // radius 0.5, height 2 and scale (1, 2, 3), r is 1.5 and the cylinder is 2 * 2 - 3 = 1.
        const float across = a == 0 ? std::max(s.y, s.z) : a == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
        const float r = k.radius * across;
        // Bullet's height leaves out the round caps. A capsule shorter than its diameter ends up
        // as a sphere.
        const float cylinder = std::max(0.0f, k.height * s[a] - 2.0f * r);
        if (a == 0) out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (a == 1) out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
        else out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        break;
    }
    case Collider::Shape::Mesh: {
        if (!mesh || !MeshCollider::meshSource.triangles) break;
        const MeshTriangles t = MeshCollider::meshSource.triangles(*mesh);
        if (!t.vertices || !t.indices) break;
        const auto& v = *t.vertices;
        const auto& idx = *t.indices;
        const size_t n = v.size();
        if (k.convex || needConvex) {
            // Fewer than four points cannot enclose a volume.
            if (n < 4) break;
            auto hull = std::make_unique<btConvexHullShape>();
            for (const auto& p : v) hull->addPoint(Bt(p * s), false);
            // The points were added without updating the bounds, which is done once here.
            hull->recalcLocalAabb();
            // Reduces a large point set to the points on the hull, which makes later collision
            // tests cheaper.
            if (n > 64) hull->optimizeConvexHull();
            hull->setMargin(0.001f);
            out.shape = std::move(hull);
            break;
        }
        auto tris = std::make_unique<btTriangleMesh>(true, false);
        // Indices left over after the last full triple are ignored: 7 indices give two triangles.
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            // A triangle with an index past the vertices is skipped, since reading it would run
            // out of the array.
            if (idx[i] >= n || idx[i + 1] >= n || idx[i + 2] >= n) continue;
            tris->addTriangle(Bt(v[idx[i]] * s), Bt(v[idx[i + 1]] * s), Bt(v[idx[i + 2]] * s));
        }
        if (tris->getNumTriangles() == 0) break;
        out.shape = std::make_unique<btBvhTriangleMeshShape>(tris.get(), true);
        // Moving the unique_ptr leaves the triangle data at its address, so the pointer given to
        // the shape stays valid.
        out.triangles = std::move(tris);
        out.concave = true;
        break;
    }
    }
    return out;
}

int GroupFor(const BodyEntry* be) {
    if (!be) return kStaticGroup;
    return be->rb->isKinematic ? kKinematicGroup : kDynamicGroup;
}

Vec3 CenterOf(const Collider* c) {
    switch (c->shape()) {
    case Collider::Shape::Box: return static_cast<const BoxCollider*>(c)->center;
    case Collider::Shape::Sphere: return static_cast<const SphereCollider*>(c)->center;
    case Collider::Shape::Capsule: return static_cast<const CapsuleCollider*>(c)->center;
    // Mesh colliders have no centre setting; the vertices carry their own offset.
    case Collider::Shape::Mesh: return Vec3(0.0f);
    }
    return Vec3(0.0f);
}

void DropOwnObject(ColliderEntry* ce) {
    // Order matters: the object leaves the world before it is freed, and its shape goes last
    // because the object points to it.
    if (ce->object) W().world.removeCollisionObject(ce->object.get());
    ce->object.reset();
    ce->placedValid = false;
    ce->built = BuiltShape{};
}

// Puts its own object where the collider is, unless it stands there already (chainMoved: a
// local pose up the chain changed since the last placing). Its bounds are then due.
void PlaceOwnObject(ColliderEntry* ce, bool chainMoved) {
    if (!ce->object) return;
    const Vec3 centre = CenterOf(ce->collider);
    if (ce->placedValid && !chainMoved && Same(centre, ce->placedCentre)) return;
    const Transform& t = ce->collider->gameObject()->transform();
    ce->object->setWorldTransform(Pose(t.TransformPoint(centre), t.rotation()));
    ce->placedValid = true;
    ce->placedCentre = centre;
    // An object not yet in the world has no broadphase handle. RebuildOwn places it first and adds
    // it afterwards, and adding computes the bounds.
    if (ce->object->getBroadphaseHandle()) W().moved.push_back(ce->object.get());
}

// Gives the collider a Bullet object of its own, used when it has no rigid body or is a trigger.
// The caller has to set ce->mesh first, because the shape is built from it.
void RebuildOwn(ColliderEntry* ce, const ShapeKey& key, BodyEntry* be) {
    DropOwnObject(ce);
    ce->key = key;
    // Set before the shape is known to exist, so a collider without one is not tried again in each
    // sync, but when its key, mesh or body changes.
    ce->placed = true;
    ce->inCompound = false;
    ce->body = be;
    ce->group = GroupFor(be);
    ce->built = BuildShape(key, ce->mesh.get(), false);
    if (!ce->built.shape) {
        if (!ce->warnedEmpty) {
            ce->warnedEmpty = true;
            Log::Warning("Physics: " + Describe(ce->collider) + " has no shape (no mesh or no triangles)");
        }
        return;
    }
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(ce->built.shape.get());
    o->setUserPointer(static_cast<Owner*>(ce));
    // With a rigid body it moves along with the hierarchy, so it is kinematic; without one it is
    // static. A trigger reports contacts but pushes nothing.
    int flags = o->getCollisionFlags() | (be ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT);
    if (key.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    // It moves by being placed, not by forces, so Bullet must not put it to sleep.
    if (be) o->setActivationState(DISABLE_DEACTIVATION);
    ce->object = std::move(o);
    PlaceOwnObject(ce, true);
    W().world.addCollisionObject(ce->object.get(), ce->group, MaskFor(ce->group));
}

// Pose of a collider in its body's frame, from the hierarchy alone (stable while nothing
// below the body moves).
void LocalPose(const Collider* c, const Rigidbody* rb, Vec3& pos, Quat& rot) {
    Mat4 chain(1.0f);
    Quat q(1.0f, 0.0f, 0.0f, 0.0f);
    const SceneObject* top = rb->gameObject();
    // Walks from the collider up to, but not including, the body's object, putting each parent's
    // matrix in front.
    for (const SceneObject* o = c->gameObject(); o && o != top; o = o->parent()) {
        chain = o->transform().LocalMatrix() * chain;
        q = o->transform().localRotation * q;
    }
    // The Bullet body has no scale, so the body's own scale goes into the offset: a child at (1,
    // 0, 0) under a body scaled by 2 sits at (2, 0, 0).
    const Mat4 rel = glm::scale(Mat4(1.0f), top->transform().lossyScale()) * chain;
    pos = Vec3(rel * Vec4(CenterOf(c), 1.0f));
    rot = q;
}

// Zero, negative, infinite and NaN masses become 1. Zero in particular would turn a dynamic body
// into a static one in Bullet.
float ValidMass(float m) { return m > 0.0f && std::isfinite(m) ? m : 1.0f; }

btVector3 InertiaOf(BodyEntry* be, float mass) {
    btVector3 inertia(0, 0, 0);
    // Without shapes there is nothing to compute inertia from, and Bullet takes zero as unable to
    // turn. A mass of 2 gives 0.2 on each axis.
    if (be->children.empty()) inertia = btVector3(1, 1, 1) * (0.1f * mass);
    else be->compound->calculateLocalInertia(mass, inertia);
    return inertia;
}

// Builds the Bullet body anew from pending. It runs within Sync, after the colliders have been
// gathered.
void RebuildBody(BodyEntry* be) {
    World& w = W();
    // The body leaves the world first; then the parts it points to can be freed, the compound
    // before its child shapes.
    if (be->body) w.world.removeRigidBody(be->body.get());
    be->body.reset();
    be->motion.reset();
    be->compound.reset();
    be->empty.reset();
    be->shapes.clear();
    be->children.clear();
    be->members = be->pending;
    be->kinematic = be->rb->isKinematic;
    be->mass = ValidMass(be->rb->mass);
    be->compound = std::make_unique<btCompoundShape>(true, static_cast<int>(be->members.size()));
    for (auto& m : be->members) {
        ColliderEntry* ce = m.entry;
        // A collider that was on its own until now must not remain in the world a second time.
        DropOwnObject(ce);
        ce->key = m.key;
        ce->placed = true;
        ce->inCompound = true;
        ce->body = be;
        ce->group = GroupFor(be);
        // Bullet's triangle mesh shape is meant for bodies that are not dynamic, so a dynamic body
        // gets the convex hull of the mesh.
        const bool needConvex = !be->kinematic && m.key.shape == Collider::Shape::Mesh && !m.key.convex;
        if (needConvex && !ce->warnedEmpty) {
            ce->warnedEmpty = true;
            Log::Warning("Physics: " + Describe(ce->collider) + " moves with a dynamic body: its convex hull is used");
        }
        BuiltShape s = BuildShape(m.key, ce->mesh.get(), needConvex);
        // A member without a shape is left out of children and shapes too, which keeps their
        // indices equal to Bullet's child indices.
        if (!s.shape) continue;
        be->compound->addChildShape(Pose(m.localPos, m.localRot), s.shape.get());
        be->children.push_back(ce);
        be->shapes.push_back(std::move(s));
    }
    btCollisionShape* shape = be->compound.get();
    if (be->children.empty()) {
        be->empty = std::make_unique<btEmptyShape>();
        shape = be->empty.get();
    }
    const Transform& t = be->rb->transform();
    const Vec3 pos = t.position();
    const Quat rot = t.rotation();
    be->motion = std::make_unique<btDefaultMotionState>(Pose(pos, rot));
    // Bullet expects mass 0 for a body that forces do not move.
    const float mass = be->kinematic ? 0.0f : be->mass;
    const btVector3 inertia = be->kinematic ? btVector3(0, 0, 0) : InertiaOf(be, mass);
    btRigidBody::btRigidBodyConstructionInfo info(mass, be->motion.get(), shape, inertia);
    be->body = std::make_unique<btRigidBody>(info);
    if (be->kinematic)
        be->body->setCollisionFlags(be->body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    be->body->setUserPointer(static_cast<Owner*>(be));
    be->body->setActivationState(DISABLE_DEACTIVATION);
    const int group = GroupFor(be);
    // A body without shapes still falls and moves, but its mask of 0 keeps it from colliding.
    w.world.addRigidBody(be->body.get(), group, be->children.empty() ? 0 : MaskFor(group));
    if (!be->kinematic) {
        // Carries the motion across the rebuild; a new Bullet body would start at rest. The
        // component keeps angular velocity in degrees, Bullet in radians.
        be->body->setLinearVelocity(Bt(be->rb->velocity));
        be->body->setAngularVelocity(Bt(glm::radians(be->rb->angularVelocity)));
    }
    be->havePose = true;
    be->lastPos = pos;
    be->lastRot = rot;
    // The new body has not been pushed yet, so the next PushBody has to place it even if the pose
    // is unchanged.
    be->pushedValid = false;
    be->dirty = false;
    w.moved.push_back(be->body.get());
}

// Gives 0 for a frozen axis and 1 for a free one, to be multiplied into velocities: freezing just
// y gives (1, 0, 1).
Vec3 Axes(int flags, int x, int y, int z) {
    return {(flags & x) ? 0.0f : 1.0f, (flags & y) ? 0.0f : 1.0f, (flags & z) ? 0.0f : 1.0f};
}

} // namespace

// Reaches the rigid body's pending forces and moves.
struct Access {
    // Brings one body up to the scene. With step false, as for ray casts, just the pose is passed
    // on; requested moves and gathered forces stay for the next step.
    static void PushBody(BodyEntry* be, bool step, float dt) {
        Rigidbody* rb = be->rb;
        btRigidBody* body = be->body.get();
        const Transform& t = rb->transform();
        if (be->chain.Update(t)) {
            be->worldPos = t.position();
            be->worldRot = t.rotation();
        }
        Vec3 pos = be->worldPos;
        Quat rot = be->worldRot;
        if (be->aabbStale) {
            be->aabbStale = false;
            // Its bounds still date from before the last step moved it, so a ray cast could miss
            // it.
            W().moved.push_back(body);
        }
        if (be->kinematic) {
            // A requested move replaces the transform's pose for the step; PullBody writes it to
            // the transform afterwards.
            if (step && rb->mHasMovePosition) pos = rb->mMovePosition;
            if (step && rb->mHasMoveRotation) rot = rb->mMoveRotation;
            // Only the world and this code move a kinematic body: where it was put, it still is.
            if (be->pushedValid && Same(pos, be->pushedPos) && Same(rot, be->pushedRot)) return;
            const btTransform T = Pose(pos, rot);
            be->motion->setWorldTransform(T); // the step takes the body there, with the implied velocity
            body->setWorldTransform(T);
            be->pushedValid = true;
            be->pushedPos = pos;
            be->pushedRot = rot;
            W().moved.push_back(body);
            return;
        }
        // The pose is passed on if it changed since the last exchange. Otherwise Bullet keeps its
        // own, which avoids feeding rounding errors back into the simulation.
        bool moved = !be->havePose || !Near(pos, be->lastPos) || !Near(rot, be->lastRot);
        if (step && rb->mHasMovePosition) pos = rb->mMovePosition, moved = true;
        if (step && rb->mHasMoveRotation) rot = rb->mMoveRotation, moved = true;
        if (moved) {
            const btTransform T = Pose(pos, rot);
            body->setWorldTransform(T);
            // The interpolation pose is set too, so the jump is not treated as movement from the
            // old place.
            body->setInterpolationWorldTransform(T);
            be->motion->setWorldTransform(T);
            be->havePose = true;
            be->lastPos = pos;
            be->lastRot = rot;
            W().moved.push_back(body);
        }
        if (!step) return;
        using namespace RigidbodyConstraints;
        const Vec3 lin = Axes(rb->constraints, FreezePositionX, FreezePositionY, FreezePositionZ);
        const Vec3 ang = Axes(rb->constraints, FreezeRotationX, FreezeRotationY, FreezeRotationZ);
        body->setLinearFactor(Bt(lin));
        body->setAngularFactor(Bt(ang));
        const float mass = ValidMass(rb->mass);
        // A new mass is applied to the existing body; a rebuild is not needed.
        if (mass != be->mass) {
            be->mass = mass;
            body->setMassProps(mass, InertiaOf(be, mass));
            body->updateInertiaTensor();
        }
        // Velocity changes are added as they are, impulses divided by mass: an impulse of 4 on a
        // mass of 2 adds 2.
        Vec3 v = rb->velocity + rb->mVelocityChange + rb->mImpulse / mass;
        Vec3 av = glm::radians(rb->angularVelocity + rb->mAngularVelocityChange);
        // This form slows the body without ever reversing it, however large drag * dt gets:
        // velocity 10 with drag 1 and dt 0.02 becomes about 9.8. Negative drag counts as 0.
        v *= 1.0f / (1.0f + std::max(0.0f, rb->drag) * dt);
        av *= 1.0f / (1.0f + std::max(0.0f, rb->angularDrag) * dt);
        v *= lin;
        av *= ang;
        body->setLinearVelocity(Bt(v));
        body->setAngularVelocity(Bt(av));
        // Must follow setAngularVelocity, which would overwrite the turn that the impulse adds.
        if (rb->mAngularImpulse != Vec3(0.0f)) body->applyTorqueImpulse(Bt(rb->mAngularImpulse));
        body->applyCentralForce(Bt(rb->mForce));
        body->applyTorque(Bt(rb->mTorque));
        // Set per body on each step, so useGravity and a changed world gravity take effect without
        // a rebuild.
        body->setGravity(rb->useGravity ? Bt(W().gravity) : btVector3(0, 0, 0));
        be->preVelocity = v;
        // What was gathered acts in one step and is then cleared; a lasting push has to be added
        // again before each step.
        rb->mForce = rb->mTorque = rb->mImpulse = rb->mAngularImpulse = Vec3(0.0f);
        rb->mVelocityChange = rb->mAngularVelocityChange = Vec3(0.0f);
    }

    // Copies the result of the step to the component and its transform.
    static void PullBody(BodyEntry* be) {
        Rigidbody* rb = be->rb;
        Transform& t = rb->transform();
        if (be->kinematic) {
            if (rb->mHasMovePosition) t.SetPosition(rb->mMovePosition);
            if (rb->mHasMoveRotation) t.SetRotation(rb->mMoveRotation);
            // The velocity Bullet derived from the move during the step, so collision events can
            // report a kinematic body's motion.
            be->preVelocity = Tv(be->body->getLinearVelocity());
        } else {
            const btTransform& T = be->body->getWorldTransform();
            t.SetPosition(Tv(T.getOrigin()));
            t.SetRotation(Tv(T.getRotation()));
            // Read back from the transform rather than from Bullet: the trip through the parents
            // may round, and the next push must not take that for a move.
            be->lastPos = t.position();
            be->lastRot = t.rotation();
            rb->velocity = Tv(be->body->getLinearVelocity());
            rb->angularVelocity = glm::degrees(Tv(be->body->getAngularVelocity()));
            be->aabbStale = true; // the step put its bounds in the broadphase before moving it
        }
        rb->mHasMovePosition = rb->mHasMoveRotation = false;
    }
};

namespace {

// Brings the world up to the scene. Only what changed since the last sync is done again: the
// chain of local poses of each collider and body tells whether it moved, the generation of the
// bodies whether its rigid body may be another one.
void Sync(bool step, float dt) {
    World& w = W();
    w.moved.clear();
    for (auto& be : w.bodies) be->pending.clear();
    for (auto& up : w.colliders) {
        ColliderEntry* ce = up.get();
        Collider* c = ce->collider;
        const Transform& t = c->gameObject()->transform();
        const int changed = ce->chain.Update(t);
        // A new parent or a rigid body that came or went may change the owner, and the cached body
        // pointer may no longer be valid then.
        if ((changed & ChainPose::kLinks) || ce->ownerGeneration != w.bodyGeneration) {
            ce->ownerRb = OwnerRigidbody(c->gameObject());
            ce->ownerBody = ce->ownerRb ? FindBody(ce->ownerRb) : nullptr;
            ce->ownerGeneration = w.bodyGeneration;
            ce->localValid = false;
        }
        if (changed) {
            // Mirrored objects have negative scale; shapes are built from its size alone.
            ce->scale = glm::abs(t.lossyScale());
            ce->localValid = false;
        }
        Rigidbody* rb = ce->ownerRb;
        BodyEntry* be = ce->ownerBody;
        std::shared_ptr<Mesh> mesh;
        const ShapeKey key = MakeKey(c, ce->scale, mesh);
        // Solid parts of a body go into its compound. A trigger keeps its own object, as contact
        // response is switched off per Bullet object.
        if (be && !c->isTrigger) {
            Member m{ce, key, Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f)};
            const Vec3 centre = CenterOf(c);
            if (!ce->localValid || !Same(centre, ce->localCentre)) {
                LocalPose(c, rb, ce->localPos, ce->localRot);
                ce->localCentre = centre;
                ce->localValid = true;
            }
            m.localPos = ce->localPos;
            m.localRot = ce->localRot;
            // The key holds the mesh's address, and a new mesh could be allocated at the old one.
            // Comparing while the old mesh is still held rules that out.
            if (ce->mesh != mesh) be->dirty = true;
            ce->mesh = std::move(mesh);
            if (ce->object) DropOwnObject(ce);
            be->pending.push_back(m);
            continue;
        }
        if (!ce->placed || ce->inCompound || ce->body != be || !(ce->key == key) || ce->mesh != mesh ||
            ce->group != GroupFor(be)) {
            ce->mesh = std::move(mesh);
            RebuildOwn(ce, key, be);
        }
        PlaceOwnObject(ce, changed != 0);
    }
    // Runs after the collider loop, since pending is complete only then.
    for (auto& up : w.bodies) {
        BodyEntry* be = up.get();
        if (be->dirty || !be->body || be->kinematic != be->rb->isKinematic || be->members != be->pending) RebuildBody(be);
        Access::PushBody(be, step, dt);
    }
    if (step) {
        w.world.updateAabbs();
    } else {
        // The bounds of what moved, in the world's order as a full update would take them.
        auto& m = w.moved;
        std::sort(m.begin(), m.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
            return a->getWorldArrayIndex() < b->getWorldArrayIndex();
        });
        // An object can be listed twice, for instance by RebuildBody and then PushBody; after
        // sorting, equal entries are neighbours.
        m.erase(std::unique(m.begin(), m.end()), m.end());
        for (btCollisionObject* o : m) w.world.updateSingleAabb(o);
    }
    w.moved.clear();
}

// Finds the collider behind a contact. index is the child of a compound, and one outside the list
// falls back to the first child. The result is null for a child whose collider was removed.
ColliderEntry* ColliderOf(const btCollisionObject* o, int index) {
    auto* owner = static_cast<Owner*>(o->getUserPointer());
    if (!owner) return nullptr;
    if (!owner->isBody) return static_cast<ColliderEntry*>(owner);
    auto* be = static_cast<BodyEntry*>(owner);
    if (be->children.empty()) return nullptr;
    if (index >= 0 && index < static_cast<int>(be->children.size())) return be->children[static_cast<size_t>(index)];
    return be->children[0];
}

Vec3 VelocityOf(const ColliderEntry* ce) {
    if (!ce->body) return Vec3(0.0f);
    return ce->body->preVelocity;
}

// Parts of one body never report to each other; see the header for the rules.
bool Reportable(const ColliderEntry* a, const ColliderEntry* b, bool& trigger) {
    trigger = a->collider->isTrigger || b->collider->isTrigger;
    // A body's triggers have objects of their own and do overlap its solid parts, so such pairs
    // have to be dropped here.
    if (a->body && a->body == b->body) return false;
    // Triggers need a rigid body on one side, solid contacts a dynamic one: two kinematic bodies
    // report as triggers but not as collisions.
    if (trigger) return a->body || b->body;
    return (a->body && !a->body->kinematic) || (b->body && !b->body->kinematic);
}

struct Point {
    Vec3 onA, onB, normal; // normal points from b to a
    float distance;
};

enum class Phase { Enter, Stay, Exit };

// Events are collected first and delivered later, so the colliders are held as Refs, which can
// turn out null by then.
struct ContactEvent {
    Phase phase;
    PairKey key;
    bool trigger;
    Ref<Collider> a, b;
    std::vector<Point> points;
    Vec3 relVelA{0.0f}; // b's velocity minus a's
};

// Calls fn on every active-and-enabled component of the object, and of the collider's body
// object when that is another one.
template <class F>
void NotifySide(Collider* self, F&& fn) {
    // Gathered before the first call, because a callback may add or remove components and upset
    // the loop. Each one is checked again just before its turn.
    std::vector<Ref<Component>> targets;
    auto collect = [&](SceneObject* o) {
        if (!o || !o->activeInHierarchy()) return;
        for (auto& c : o->components())
            if (c->isActiveAndEnabled()) targets.emplace_back(c.get());
    };
    SceneObject* own = self->gameObject();
    collect(own);
    Rigidbody* rb = self->attachedRigidbody();
    if (rb && rb->gameObject() != own) collect(rb->gameObject());
    for (auto& r : targets)
        if (Component* c = r.get(); c && c->isActiveAndEnabled()) fn(c);
}

// A contact is stored once, seen from a. For b, the normal and the relative velocity change sign,
// so each side gets a normal pointing towards itself and the other's velocity relative to its own.
Collision MakeCollision(Collider* self, Collider* other, const std::vector<Point>& pts, bool selfIsA, const Vec3& relVelA) {
    Collision col;
    col.collider = other;
    col.otherObject = other->gameObject();
    col.rigidbody = other->attachedRigidbody();
    col.thisCollider = self;
    col.relativeVelocity = selfIsA ? relVelA : -relVelA;
    for (auto& p : pts) {
        ContactPoint cp;
        cp.point = (p.onA + p.onB) * 0.5f;
        cp.normal = selfIsA ? p.normal : -p.normal;
        cp.separation = p.distance;
        cp.thisCollider = self;
        cp.otherCollider = other;
        col.contacts.push_back(cp);
    }
    return col;
}

void Deliver(const ContactEvent& ev) {
    if (ev.phase != Phase::Exit && !W().pairs.count(ev.key)) return; // ended meanwhile
    for (int side = 0; side < 2; ++side) {
        Collider* self = (side == 0 ? ev.a : ev.b).get();
        Collider* other = (side == 0 ? ev.b : ev.a).get();
        // Checked for each side, since the first side's callbacks may have destroyed either
        // collider.
        if (!self || !other) return;
        if (ev.trigger) {
            NotifySide(self, [&](Component* c) {
                if (ev.phase == Phase::Enter) c->OnTriggerEnter(other);
                else if (ev.phase == Phase::Stay) c->OnTriggerStay(other);
                else c->OnTriggerExit(other);
            });
        } else {
            const Collision col = MakeCollision(self, other, ev.points, side == 0, ev.relVelA);
            NotifySide(self, [&](Component* c) {
                if (ev.phase == Phase::Enter) c->OnCollisionEnter(col);
                else if (ev.phase == Phase::Stay) c->OnCollisionStay(col);
                else c->OnCollisionExit(col);
            });
        }
    }
}

// Turns Bullet's contact points into events and updates pairs to match. Exits are queued before
// enters and stays.
void CollectContacts(std::vector<ContactEvent>& events) {
    World& w = W();
    struct Current {
        ColliderEntry* a;
        ColliderEntry* b;
        bool trigger;
        std::vector<Point> points;
    };
    std::map<PairKey, Current> current;
    // Bullet can hold several manifolds for one pair of bodies, and one manifold can cover several
    // colliders of a compound, so contacts are sorted by collider pair.
    const int n = w.dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > kTouchSlop) continue;
            ColliderEntry* ca = ColliderOf(m->getBody0(), pt.m_index0);
            ColliderEntry* cb = ColliderOf(m->getBody1(), pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            bool trigger = false;
            if (!Reportable(ca, cb, trigger)) continue;
            Point p{Tv(pt.getPositionWorldOnA()), Tv(pt.getPositionWorldOnB()), Tv(pt.m_normalWorldOnB), pt.getDistance()};
            // The lower id goes first, so a pair has one key whichever way Bullet lists it: ids 7
            // and 3 give (3, 7). The normal flips with the swap.
            if (ca->id > cb->id) {
                std::swap(ca, cb);
                std::swap(p.onA, p.onB);
                p.normal = -p.normal;
            }
            auto& cur = current[{ca->id, cb->id}];
            cur.a = ca;
            cur.b = cb;
            cur.trigger = trigger;
            cur.points.push_back(p);
        }
    }
    for (auto it = w.pairs.begin(); it != w.pairs.end();) {
        auto c = current.find(it->first);
        // If isTrigger changed while touching, the pair ends in its old kind and, now erased,
        // enters below in the new one.
        if (c == current.end() || c->second.trigger != it->second.trigger) {
            events.push_back({Phase::Exit, it->first, it->second.trigger, it->second.a, it->second.b, {}, Vec3(0.0f)});
            it = w.pairs.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [key, cur] : current) {
        auto it = w.pairs.find(key);
        const Phase phase = it == w.pairs.end() ? Phase::Enter : Phase::Stay;
        if (it == w.pairs.end()) w.pairs[key] = {Ref<Collider>(cur.a->collider), Ref<Collider>(cur.b->collider), cur.trigger};
        events.push_back({phase, key, cur.trigger, Ref<Collider>(cur.a->collider), Ref<Collider>(cur.b->collider),
                          std::move(cur.points), VelocityOf(cur.b) - VelocityOf(cur.a)});
    }
}

} // namespace

// Registers the collider and nothing more; the next Sync builds its Bullet object. A second call
// for the same collider is ignored.
void AddCollider(Collider* c) {
    World& w = W();
    if (FindCollider(c)) return;
    auto e = std::make_unique<ColliderEntry>();
    e->collider = c;
    e->id = w.nextId++;
    w.colliders.push_back(std::move(e));
}

void RemoveCollider(Collider* c, bool raiseExits) {
    World& w = W();
    ColliderEntry* ce = FindCollider(c);
    if (!ce) return;
    std::vector<ContactEvent> exits;
    for (auto it = w.pairs.begin(); it != w.pairs.end();) {
        if (it->first.first == ce->id || it->first.second == ce->id) {
            // The exit copies both Refs from the pair, as the entry is erased right after.
            if (raiseExits) exits.push_back({Phase::Exit, it->first, it->second.trigger, it->second.a, it->second.b, {}, Vec3(0.0f)});
            it = w.pairs.erase(it);
        } else {
            ++it;
        }
    }
    DropOwnObject(ce);
    for (auto& be : w.bodies) {
        for (auto& child : be->children)
            if (child == ce) {
                // Set to null rather than erased, so the other indices still match Bullet's child
                // indices until the next sync rebuilds the compound.
                child = nullptr;
                be->dirty = true;
            }
        std::erase_if(be->members, [&](const Member& m) { return m.entry == ce; });
        std::erase_if(be->pending, [&](const Member& m) { return m.entry == ce; });
    }
    std::erase_if(w.colliders, [&](const std::unique_ptr<ColliderEntry>& e) { return e.get() == ce; });
    // Delivered last, when the lists are consistent again, because a callback may itself add or
    // remove colliders.
    for (auto& ev : exits) Deliver(ev);
}

void AddBody(Rigidbody* rb) {
    World& w = W();
    if (FindBody(rb)) return;
    auto e = std::make_unique<BodyEntry>();
    e->isBody = true;
    e->rb = rb;
    e->id = w.nextId++;
    w.bodies.push_back(std::move(e));
    // Makes the colliders look up their rigid body again in the next sync, as the new body may now
    // be the nearest one.
    ++w.bodyGeneration;
}

void RemoveBody(Rigidbody* rb) {
    World& w = W();
    BodyEntry* be = FindBody(rb);
    if (!be) return;
    if (be->body) w.world.removeRigidBody(be->body.get());
    for (auto& ce : w.colliders)
        if (ce->body == be) {
            DropOwnObject(ce.get());
            ce->body = nullptr;
            // The next sync builds these colliders again, under a rigid body further up or as
            // static ones.
            ce->placed = false;
            ce->inCompound = false;
        }
    std::erase_if(w.bodies, [&](const std::unique_ptr<BodyEntry>& e) { return e.get() == be; });
    // Colliders may still cache a pointer to the freed entry; the new generation makes Sync
    // replace it before use.
    ++w.bodyGeneration;
}

} // namespace physics_detail

using namespace physics_detail;

// ---------------------------------------------------------------- components

Rigidbody* Collider::attachedRigidbody() const {
    // Searches the hierarchy at each call, so the answer is current even before the next sync.
    return gameObject() ? physics_detail::OwnerRigidbody(gameObject()) : nullptr;
}

const std::string& Collider::name() const {
    // A static string, so that a reference can be returned when there is no object.
    static const std::string none;
    return gameObject() ? gameObject()->name : none;
}

void Collider::OnEnable() { AddCollider(this); }
void Collider::OnDisable() { RemoveCollider(this, true); }
// Raises no exit events, since the callbacks would be handed a collider that is being destroyed.
// After OnDisable there is nothing left to remove.
Collider::~Collider() { RemoveCollider(this, false); }

std::shared_ptr<Mesh> MeshCollider::EffectiveMesh() const {
    // A mesh set on the collider takes precedence over the one found through its object.
    if (mesh) return mesh;
    if (meshSource.ofObject && gameObject()) return meshSource.ofObject(gameObject());
    return nullptr;
}

bool MeshCollider::ReadMesh(MeshCollider* c, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        c->mesh.reset();
        return true;
    }
    if (!j.is_string() || !meshSource.load) return false;
    c->mesh = meshSource.load(j.get<std::string>());
    // A missing resource is reported but still returns true: the value had the right form. False
    // stands for a wrong type or an unset loader.
    if (!c->mesh) ctx.Error(j.get<std::string>(), "resource not found");
    return true;
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    switch (mode) {
    case ForceMode::Force: mForce += force; break;
    // Bullet divides forces by mass, so multiplying here cancels it: an acceleration of 3 on a
    // mass of 2 is stored as a force of 6.
    case ForceMode::Acceleration: mForce += force * ValidMass(mass); break;
    case ForceMode::Impulse: mImpulse += force; break;
    case ForceMode::VelocityChange: mVelocityChange += force; break;
    }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    switch (mode) {
    case ForceMode::Force: mTorque += torque; break;
    case ForceMode::Acceleration: mTorque += torque * ValidMass(mass); break;
    case ForceMode::Impulse: mAngularImpulse += torque; break;
    // In degrees per second, as angularVelocity; PushBody converts the sum to radians.
    case ForceMode::VelocityChange: mAngularVelocityChange += torque; break;
    }
}

void Rigidbody::MovePosition(const Vec3& position) {
    // Takes effect in the next step. Of several requests before it, the last one counts.
    mMovePosition = position;
    mHasMovePosition = true;
}

void Rigidbody::MoveRotation(const Quat& rotation) {
    mMoveRotation = rotation;
    mHasMoveRotation = true;
}

void Rigidbody::OnEnable() { AddBody(this); }
void Rigidbody::OnDisable() { RemoveBody(this); }
Rigidbody::~Rigidbody() { RemoveBody(this); }

// Accepts a bit mask or a list of names. out is written on success alone, so a bad value leaves
// the old constraints in place.
bool Rigidbody::ReadConstraints(int& out, const Json& j) {
    using namespace RigidbodyConstraints;
    if (j.is_number_integer()) {
        const int v = j.get<int>();
        // Bits outside FreezeAll are refused rather than dropped.
        if (v < 0 || (v & ~FreezeAll)) return false;
        out = v;
        return true;
    }
    if (!j.is_array()) return false;
    static const std::pair<const char*, int> kNames[] = {
        {"None", None},
        {"FreezePositionX", FreezePositionX},
        {"FreezePositionY", FreezePositionY},
        {"FreezePositionZ", FreezePositionZ},
        {"FreezeRotationX", FreezeRotationX},
        {"FreezeRotationY", FreezeRotationY},
        {"FreezeRotationZ", FreezeRotationZ},
        {"FreezePosition", FreezePosition},
        {"FreezeRotation", FreezeRotation},
        {"FreezeAll", FreezeAll},
    };
    int v = 0;
    for (auto& e : j) {
        if (!e.is_string()) return false;
        bool found = false;
        for (auto& [name, bits] : kNames)
            if (e.get<std::string>() == name) {
                // Names add up, so single axes and groups can be mixed; an empty list gives 0, no
                // constraints.
                v |= bits;
                found = true;
            }
        if (!found) return false;
    }
    out = v;
    return true;
}

// ---------------------------------------------------------------- queries and stepping

namespace {

// Keeps every hit Bullet reports, not just the nearest, in a vector owned by the caller so that
// its memory can be reused.
struct RayCollector : btCollisionWorld::RayResultCallback {
    struct Raw {
        const btCollisionObject* object;
        float fraction;
        btVector3 normal;
        bool hasInfo;
        int shapePart, triangleIndex;
    };
    std::vector<Raw>& hits;
    explicit RayCollector(std::vector<Raw>& into) : hits(into) { hits.clear(); }
    // Groups are not filtered here; CastAll applies the layer mask and the trigger rule itself.
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Raw h{r.m_collisionObject, r.m_hitFraction,
              normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal,
              r.m_localShapeInfo != nullptr, -1, -1};
        if (r.m_localShapeInfo) {
            h.shapePart = r.m_localShapeInfo->m_shapePart;
            h.triangleIndex = r.m_localShapeInfo->m_triangleIndex;
        }
        hits.push_back(h);
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction; // unchanged: keep collecting
    }
};

ColliderEntry* RayCollider(const RayCollector::Raw& h) {
    auto* owner = static_cast<Owner*>(h.object->getUserPointer());
    if (!owner) return nullptr;
    if (!owner->isBody) return static_cast<ColliderEntry*>(owner);
    auto* be = static_cast<BodyEntry*>(owner);
    if (be->children.empty()) return nullptr;
    // A compound reports its child index, unless the child is a triangle mesh (which reports
    // its triangle): then it is the body's first triangle mesh.
    if (h.hasInfo && h.shapePart == -1 && h.triangleIndex >= 0 && h.triangleIndex < static_cast<int>(be->children.size()))
        return be->children[static_cast<size_t>(h.triangleIndex)];
    // children and shapes run in parallel, so the index of the first triangle mesh also finds its
    // collider.
    if (h.hasInfo && h.shapePart != -1)
        for (size_t i = 0; i < be->shapes.size(); ++i)
            if (be->shapes[i].concave) return be->children[i];
    return be->children[0];
}

bool InMask(const SceneObject* o, int mask) {
    if (mask == Physics::kAllLayers) return true;
    // Layer 3 needs bit 3, a mask of 8. A layer outside 0..31 has no bit and is matched by
    // kAllLayers alone.
    return o->layer >= 0 && o->layer < 32 && ((static_cast<unsigned>(mask) >> o->layer) & 1u);
}

// Every collider on the ray (once each), nearest first, into `out` (cleared first).
void CastAll(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, std::vector<RaycastHit>& out) {
    out.clear();
    const float dirLen = glm::length(direction);
    // Written as negated comparisons so that NaN is refused too; the result is then empty.
    if (!(dirLen > 1e-12f) || !(maxDistance > 0.0f) || !std::isfinite(dirLen)) return;
    const Vec3 dir = direction / dirLen;
    World& w = W();
    // Objects moved since the last step have to be hit where they are now.
    Sync(false, 0.0f);
    // Bound the ray by the world's extent: a long ray loses precision.
    btVector3 mn, mx;
    w.broadphase.getBroadphaseAabb(mn, mx);
    float reach = 0.0f;
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{(i & 1) ? mx.x() : mn.x(), (i & 2) ? mx.y() : mn.y(), (i & 4) ? mx.z() : mn.z()};
        // The farthest corner of the world's bounds: nothing can be hit beyond it. This also turns
        // an infinite maxDistance into a finite length.
        reach = std::max(reach, glm::distance(origin, corner));
    }
    const float len = std::min(maxDistance, reach + 1.0f);
    thread_local std::vector<RayCollector::Raw> raw;
    RayCollector cb(raw);
    w.world.rayTest(Bt(origin), Bt(origin + dir * len), cb);
    for (auto& h : cb.hits) {
        ColliderEntry* ce = RayCollider(h);
        if (!ce) continue;
        Collider* c = ce->collider;
        if (c->isTrigger && !Physics::queriesHitTriggers) continue;
        if (!InMask(c->gameObject(), layerMask)) continue;
        // Bullet gives the hit as a fraction of the shortened ray, so it is scaled by len and not
        // by maxDistance.
        const float d = h.fraction * len;
        // A collider can be hit repeatedly, such as a mesh through several triangles. The nearest
        // hit stays: of distances 5 and 3, 3 is kept.
        auto same = std::find_if(out.begin(), out.end(), [&](const RaycastHit& o) { return o.collider.get() == c; });
        if (same != out.end()) {
            if (same->distance <= d) continue;
            out.erase(same);
        }
        RaycastHit hit;
        hit.collider = c;
        hit.object = c->gameObject();
        hit.distance = d;
        hit.point = origin + dir * d;
        const Vec3 nrm = Tv(h.normal);
        // Without a usable normal, one facing back along the ray is reported.
        hit.normal = glm::length(nrm) > 0.0f ? glm::normalize(nrm) : -dir;
        out.push_back(hit);
    }
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

} // namespace

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask) {
    std::vector<RaycastHit> out;
    CastAll(origin, direction, maxDistance, layerMask, out);
    return out;
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask) {
    // Reuses the world's scratch list, so repeated casts need not allocate a new one.
    auto& all = W().castHits;
    CastAll(origin, direction, maxDistance, layerMask, all);
    const bool found = !all.empty();
    // hit keeps its former value when nothing was found.
    if (found) hit = all.front();
    all.clear(); // holds no tokens of what it hit
    return found;
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask);
}

void Physics::SyncTransforms() { Sync(false, 0.0f); }

void Physics::Simulate(float dt) {
    // Zero, negative, infinite and NaN time steps are ignored, and gathered forces wait for the
    // next valid one.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    World& w = W();
    Sync(true, dt);
    // With 0 substeps Bullet takes a single step of exactly dt instead of dividing it into fixed
    // ones.
    w.world.stepSimulation(dt, 0);
    // Transforms of all bodies are updated before the first callback, so callbacks see the
    // finished step.
    for (auto& be : w.bodies) Access::PullBody(be.get());
    std::vector<ContactEvent> events;
    CollectContacts(events);
    // events is a local list, so callbacks may add or remove colliders and bodies without
    // disturbing this loop.
    for (auto& ev : events) Deliver(ev);
}

Vec3 Physics::gravity() { return W().gravity; }

void Physics::SetGravity(const Vec3& g) {
    W().gravity = g;
    // Serves bodies when they are added; PushBody hands the stored value to each dynamic body at
    // its step.
    W().world.setGravity(Bt(g));
}

void Physics::Reset() {
    World& w = W();
    // Bullet objects leave the world before the lists that own them are cleared. Contacts are
    // forgotten without exit events, and components still enabled are no longer registered.
    for (auto& ce : w.colliders) DropOwnObject(ce.get());
    for (auto& be : w.bodies)
        if (be->body) w.world.removeRigidBody(be->body.get());
    w.pairs.clear();
    w.colliders.clear();
    w.bodies.clear();
    w.castHits.clear();
    ++w.bodyGeneration;
    SetGravity(kDefaultGravity);
    queriesHitTriggers = false;
}

void RegisterPhysicsTypes() {
    Types::Add<BoxCollider>();
    Types::Add<SphereCollider>();
    Types::Add<CapsuleCollider>();
    Types::Add<MeshCollider>();
    Types::Add<Rigidbody>();
}

} // namespace tv
