#pragma once
// Colliders, rigid bodies, ray casts, contacts and triggers.
//
// Who gets callbacks (OnCollisionEnter/Stay/Exit, OnTriggerEnter/Stay/Exit):
// - collisions: two solid (non-trigger) colliders touching, at least one of them on a
//   non-kinematic Rigidbody;
// - triggers: a trigger collider overlapping any collider, at least one of the two on a
//   Rigidbody (kinematic or not). Two colliders without rigid bodies never report anything.
// Callbacks go to every active-and-enabled component of the collider's object and, when the
// collider belongs to a Rigidbody on an ancestor, of that object too. Enter comes once, Stay
// every step the contact lasts, Exit when it ends, also right away when one side is disabled,
// deactivated or destroyed (then only the side that is still active hears it).
//
// A Rigidbody moves the colliders of its object and of its children (those without a
// Rigidbody of their own) as one body. Colliders follow their object's world transform, scale
// included; moving a dynamic body's transform by hand teleports it.
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/math/Math.h"
#include "engine/math/Bounds.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class Mesh;
class Rigidbody;

namespace physics_detail {
struct Access;
}

struct ContactPoint {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};     // points from the other collider towards this one
    float separation = 0;  // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a contact callback receives. Pointers are valid during the call.
struct Collision {
    Collider* collider = nullptr;       // the other collider
    SceneObject* otherObject = nullptr; // its object
    Rigidbody* rigidbody = nullptr;     // its rigid body, if any
    Collider* thisCollider = nullptr;   // the collider of the receiving side
    std::vector<ContactPoint> contacts; // empty in OnCollisionExit
    Vec3 relativeVelocity{0.0f};        // velocity of the other side minus this side's, at impact
    SceneObject* gameObject() const { return otherObject; }
    Transform* transform() const { return otherObject ? &otherObject->transform() : nullptr; }
};

// Base of every collider. Not registered itself; its shapes are.
class Collider : public Component {
public:
    enum class Shape { Box, Sphere, Capsule, Mesh };

    bool isTrigger = false;

    Shape shape() const { return mShape; }
    // The Rigidbody that moves this collider (on this object or an ancestor), or nullptr.
    Rigidbody* attachedRigidbody() const;
    // The name of the collider's object (content routes taps by it).
    const std::string& name() const;

    void OnEnable() override;
    void OnDisable() override;
    ~Collider() override;

    template <class B>
    static void ReflectCollider(B& b) {
        b.Field("isTrigger", &Collider::isTrigger);
    }

protected:
    explicit Collider(Shape s) : mShape(s) {}

private:
    Shape mShape;
};

class BoxCollider : public Collider {
    TV_COMPONENT(BoxCollider)
public:
    BoxCollider() : Collider(Shape::Box) {}
    Vec3 center{0.0f};
    Vec3 size{1.0f};

    template <class B>
    static void Reflect(B& b) {
        ReflectCollider(b);
        b.Field("center", &BoxCollider::center);
        b.Custom("size", [](BoxCollider* c, const Json& j, LoadContext& ctx) {
            Vec3 v;
            if (!FieldCodec<Vec3>::Read(v, j, ctx) || v.x < 0 || v.y < 0 || v.z < 0) return false;
            c->size = v;
            return true;
        });
    }
};

class SphereCollider : public Collider {
    TV_COMPONENT(SphereCollider)
public:
    SphereCollider() : Collider(Shape::Sphere) {}
    Vec3 center{0.0f};
    float radius = 0.5f;

    template <class B>
    static void Reflect(B& b) {
        ReflectCollider(b);
        b.Field("center", &SphereCollider::center);
        b.Custom("radius", [](SphereCollider* c, const Json& j, LoadContext&) {
            if (!j.is_number() || j.get<float>() < 0) return false;
            c->radius = j.get<float>();
            return true;
        });
    }
};

class CapsuleCollider : public Collider {
    TV_COMPONENT(CapsuleCollider)
public:
    CapsuleCollider() : Collider(Shape::Capsule) {}
    Vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f; // end to end, caps included
    int direction = 1;   // axis of the height: 0 x, 1 y, 2 z

    template <class B>
    static void Reflect(B& b) {
        ReflectCollider(b);
        b.Field("center", &CapsuleCollider::center);
        b.Custom("radius", [](CapsuleCollider* c, const Json& j, LoadContext&) {
            if (!j.is_number() || j.get<float>() < 0) return false;
            c->radius = j.get<float>();
            return true;
        });
        b.Custom("height", [](CapsuleCollider* c, const Json& j, LoadContext&) {
            if (!j.is_number() || j.get<float>() < 0) return false;
            c->height = j.get<float>();
            return true;
        });
        b.Custom("direction", [](CapsuleCollider* c, const Json& j, LoadContext&) {
            if (!j.is_number_integer() || j.get<int>() < 0 || j.get<int>() > 2) return false;
            c->direction = j.get<int>();
            return true;
        });
    }
};

// A mesh's triangles as a mesh collider sees them.
struct MeshTriangles {
    const std::vector<Vec3>* vertices = nullptr;
    const std::vector<uint32_t>* indices = nullptr; // three per triangle
    uint64_t revision = 0;                          // changes whenever the mesh does
};

// A triangle mesh, or its convex hull. Without a mesh of its own it takes the mesh that
// `meshSource` finds for its object (the renderer's), looked up again each step while unset.
// A non-convex mesh cannot move as a dynamic body: there its convex hull is used.
class MeshCollider : public Collider {
    TV_COMPONENT(MeshCollider)
public:
    MeshCollider() : Collider(Shape::Mesh) {}
    std::shared_ptr<Mesh> mesh;
    bool convex = false;

    // What mesh colliders know of meshes; installed by whoever owns the meshes.
    struct MeshSource {
        // The mesh a sibling renderer draws, for a collider without a mesh of its own.
        std::function<std::shared_ptr<Mesh>(SceneObject*)> ofObject;
        std::function<MeshTriangles(const Mesh&)> triangles;
        // The mesh at a resource path: the "mesh" field of scene files.
        std::function<std::shared_ptr<Mesh>(const std::string& path)> load;
    };
    static MeshSource meshSource;
    // The mesh in use: `mesh`, else the one `meshSource` gives.
    std::shared_ptr<Mesh> EffectiveMesh() const;

    template <class B>
    static void Reflect(B& b) {
        ReflectCollider(b);
        b.Custom("mesh", &MeshCollider::ReadMesh);
        b.Field("convex", &MeshCollider::convex);
    }

private:
    static bool ReadMesh(MeshCollider* c, const Json& j, LoadContext& ctx);
};

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Freeze flags for Rigidbody::constraints.
namespace RigidbodyConstraints {
constexpr int None = 0;
constexpr int FreezePositionX = 1 << 1;
constexpr int FreezePositionY = 1 << 2;
constexpr int FreezePositionZ = 1 << 3;
constexpr int FreezeRotationX = 1 << 4;
constexpr int FreezeRotationY = 1 << 5;
constexpr int FreezeRotationZ = 1 << 6;
constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
constexpr int FreezeAll = FreezePosition | FreezeRotation;
} // namespace RigidbodyConstraints

class Rigidbody : public Component {
    TV_COMPONENT(Rigidbody)
public:
    float mass = 1.0f;
    float drag = 0.0f;         // linear: velocity loses drag × dt of itself per step
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;  // moved by its transform (or MovePosition), pushes dynamic bodies
    int constraints = RigidbodyConstraints::None;
    Vec3 velocity{0.0f};        // world units per second
    Vec3 angularVelocity{0.0f}; // degrees per second about the world axes

    // Forces are applied over the next step; impulses and velocity changes at its start.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // Kinematic: moves there during the next step (sweeping what it pushes). Dynamic: teleports.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    void OnEnable() override;
    void OnDisable() override;
    ~Rigidbody() override;

    template <class B>
    static void Reflect(B& b) {
        b.Custom("mass", [](Rigidbody* r, const Json& j, LoadContext&) {
            if (!j.is_number() || !(j.get<float>() > 0)) return false;
            r->mass = j.get<float>();
            return true;
        });
        b.Custom("drag", [](Rigidbody* r, const Json& j, LoadContext&) {
            if (!j.is_number() || j.get<float>() < 0) return false;
            r->drag = j.get<float>();
            return true;
        });
        b.Custom("angularDrag", [](Rigidbody* r, const Json& j, LoadContext&) {
            if (!j.is_number() || j.get<float>() < 0) return false;
            r->angularDrag = j.get<float>();
            return true;
        });
        b.Field("useGravity", &Rigidbody::useGravity);
        b.Field("isKinematic", &Rigidbody::isKinematic);
        // A bit mask, or a list of flag names ("FreezePositionX", ..., "FreezeRotation", "FreezeAll").
        b.Custom("constraints", [](Rigidbody* r, const Json& j, LoadContext&) { return ReadConstraints(r->constraints, j); });
        b.Field("velocity", &Rigidbody::velocity);
        b.Field("angularVelocity", &Rigidbody::angularVelocity);
    }
    static bool ReadConstraints(int& out, const Json& j);

private:
    friend struct physics_detail::Access;
    Vec3 mForce{0.0f}, mTorque{0.0f};
    Vec3 mImpulse{0.0f}, mAngularImpulse{0.0f}; // impulse: N·s, angular: N·m·s
    Vec3 mVelocityChange{0.0f}, mAngularVelocityChange{0.0f};
    bool mHasMovePosition = false, mHasMoveRotation = false;
    Vec3 mMovePosition{0.0f};
    Quat mMoveRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct RaycastHit {
    Ref<Collider> collider;
    Ref<SceneObject> object; // the collider's object
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
    Transform* transform() const { return object ? &object->transform() : nullptr; }
    SceneObject* gameObject() const { return object.get(); }
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr int kAllLayers = -1;

    // Ray casts against enabled colliders of active objects whose layer (0..31) is in the mask.
    // Triggers are ignored unless queriesHitTriggers. A ray starting inside a collider does not
    // hit that collider. The direction need not be normalised; a zero direction hits nothing.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kAllLayers);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        int layerMask = kAllLayers);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, int layerMask = kAllLayers) {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
    }
    // Every collider on the ray (once each), nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                              float maxDistance = kInfinity, int layerMask = kAllLayers);

    // One fixed step: pushes moved transforms, steps the world, writes dynamic bodies back to
    // their transforms and raises the contact and trigger callbacks. The runner calls it once
    // per fixed step, after SceneManager::FixedUpdate().
    static void Simulate(float dt);
    // Pushes transforms moved since the last step into the world (ray casts do it themselves).
    static void SyncTransforms();

    static Vec3 gravity();
    static void SetGravity(const Vec3& g); // default (0, -9.81, 0)
    static bool queriesHitTriggers;        // default false

    // Drops every body and contact and restores the defaults (tests, shutdown).
    static void Reset();
};

// Registers BoxCollider, SphereCollider, CapsuleCollider, MeshCollider and Rigidbody.
void RegisterPhysicsTypes();

} // namespace tv
