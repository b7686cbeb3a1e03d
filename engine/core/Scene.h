#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace tv {

class SceneObject;
class Component;
class Scene;
class Collider;
struct Collision;

// Position, rotation and scale of a scene object relative to its parent.
class Transform {
public:
    explicit Transform(SceneObject* owner) : mOwner(owner) {}

    Vec3 localPosition{0.0f};
    Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale{1.0f};

    SceneObject* gameObject() const { return mOwner; }
    Transform* parent() const;

    Mat4 LocalMatrix() const { return math::TRS(localPosition, localRotation, localScale); }
    Mat4 LocalToWorld() const;
    Mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }

    Vec3 position() const;
    void SetPosition(const Vec3& world);
    Quat rotation() const;
    void SetRotation(const Quat& world);
    Vec3 eulerAngles() const { return math::ToEuler(rotation()); }
    void SetEulerAngles(const Vec3& deg) { SetRotation(math::Euler(deg)); }
    Vec3 localEulerAngles() const { return math::ToEuler(localRotation); }
    void SetLocalEulerAngles(const Vec3& deg) { localRotation = math::Euler(deg); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return glm::normalize(rotation() * Vec3(0, 0, 1)); }
    Vec3 right() const { return glm::normalize(rotation() * Vec3(1, 0, 0)); }
    Vec3 up() const { return glm::normalize(rotation() * Vec3(0, 1, 0)); }

    Vec3 TransformPoint(const Vec3& p) const { return Vec3(LocalToWorld() * Vec4(p, 1.0f)); }
    Vec3 InverseTransformPoint(const Vec3& p) const { return Vec3(WorldToLocal() * Vec4(p, 1.0f)); }
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

    void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
    // Rotates by Euler degrees in local space.
    void Rotate(const Vec3& eulerDeg) { localRotation = localRotation * math::Euler(eulerDeg); }
    void RotateAround(const Vec3& point, const Vec3& axis, float deg);
    void LookAt(const Vec3& target, const Vec3& up = {0, 1, 0});

private:
    SceneObject* mOwner;
};

// Base of every behaviour. Lifecycle calls come from the frame loop.
class Component : public Tracked {
public:
    Component() = default;
    ~Component() override;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject* gameObject() const { return mObject; }
    Transform& transform() const;
    bool enabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // Registered type name ("Level", "Image"); empty for unregistered types.
    virtual const char* TypeName() const { return ""; }
    bool wasAwoken() const { return mAwoken; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    // Paths of object references are resolved after a load; this runs then, before Awake.
    virtual void OnResolve() {}

    // Routines: run by the frame loop, end with this component.
    int StartRoutine(Routine routine);
    void StopRoutine(int id);
    void StopAllRoutines();

    // Timers: call after a delay (scaled time), or repeatedly.
    void Invoke(const std::string& name, std::function<void()> fn, float delay);
    void InvokeRepeating(const std::string& name, std::function<void()> fn, float delay, float rate);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    template <class T>
    T* GetComponent() const;

    // Dense id of this component's concrete class, given when it is attached.
    uint32_t classId() const { return mClassId; }
    static constexpr uint32_t kNoClassId = 1024;

private:
    friend class SceneObject;
    friend class SceneManager;
    SceneObject* mObject = nullptr;
    uint32_t mClassId = kNoClassId;
    bool mEnabled = true;
    bool mAwoken = false;
    bool mStarted = false;
    bool mStartQueued = false;
    bool mEnabledCalled = false;
    bool mDestroyed = false;
};

namespace detail {
uint32_t ClassIdOf(const std::type_info& concrete);
// Per asked type, per concrete class id: 0 not asked yet, 1 is one, 2 is not.
template <class T>
inline std::atomic<uint8_t> gIsA[Component::kNoClassId]{};
} // namespace detail

// A checked cast of a component to T: the answer is remembered per concrete class, so the
// frame loop does not pay for a dynamic_cast.
template <class T>
T* ComponentCast(Component* c) {
    using U = std::remove_cv_t<T>;
    if (!c) return nullptr;
    const uint32_t id = c->classId();
    if (id >= Component::kNoClassId) return dynamic_cast<T*>(c);
    auto& slot = detail::gIsA<U>[id];
    uint8_t v = slot.load(std::memory_order_relaxed);
    if (v == 0) {
        v = dynamic_cast<T*>(c) ? 1 : 2;
        slot.store(v, std::memory_order_relaxed);
    }
    if (v == 2) return nullptr;
    if constexpr (std::is_base_of_v<Component, U>) return static_cast<T*>(c);
    else return dynamic_cast<T*>(c);
}

class SceneObject : public Tracked {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return mTransform; }
    const Transform& transform() const { return mTransform; }

    bool activeSelf() const { return mActive; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }

    SceneObject* parent() const { return mParent; }
    // Moves this object under a new parent (nullptr: a root of its scene). Keeps the local pose
    // unless worldPositionStays.
    void SetParent(SceneObject* newParent, bool worldPositionStays = false);
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return mChildren; }
    size_t childCount() const { return mChildren.size(); }
    SceneObject* GetChild(size_t i) const { return i < mChildren.size() ? mChildren[i].get() : nullptr; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Child by relative path "A/B/C".
    SceneObject* Find(const std::string& path) const;
    // Full path "/Root/Child".
    std::string Path() const;
    Scene* scene() const { return mScene; }

    SceneObject* AddChild(std::unique_ptr<SceneObject> child);
    SceneObject* CreateChild(const std::string& childName);

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<A>(args)...)));
    }
    Component* AttachComponent(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& components() const { return mComponents; }

    template <class T>
    T* GetComponent() const {
        for (auto& c : mComponents)
            if (!c->mDestroyed)
                if (auto* p = ComponentCast<T>(c.get())) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : mComponents)
            if (!c->mDestroyed)
                if (auto* p = ComponentCast<T>(c.get())) out.push_back(p);
        return out;
    }
    // Calls fn(T*) for each component that is a T, in order, without collecting them first;
    // components added meanwhile are visited too.
    template <class T, class Fn>
    void ForEachComponentOf(Fn&& fn) const {
        for (size_t i = 0; i < mComponents.size(); ++i) {
            Component* c = mComponents[i].get();
            if (!c->mDestroyed)
                if (auto* p = ComponentCast<T>(c)) fn(p);
        }
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* p = GetComponent<T>()) return p;
        for (auto& ch : mChildren)
            if (auto* p = ch->GetComponentInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->mParent)
            if (auto* p = o->GetComponent<T>()) return p;
        return nullptr;
    }
    Component* GetComponentByType(const std::string& typeName) const;

    // Marks the object (or a component) for destruction at the end of the frame.
    static void Destroy(SceneObject* obj);
    static void Destroy(Component* c);
    // Destroys now. Not to be called from inside a lifecycle call of the object itself.
    static void DestroyImmediate(SceneObject* obj);
    bool IsDestroyed() const { return mDestroyed; }

private:
    friend class SceneManager;
    friend class Scene;
    friend class Component;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : mComponents)
            if (!c->mDestroyed)
                if (auto* p = ComponentCast<T>(c.get())) out.push_back(p);
        for (auto& ch : mChildren) ch->template CollectInChildren<T>(out, includeInactive);
    }
    void SetScene(Scene* s);
    void PropagateActivation(bool nowActive);
    void ActivateComponent(Component* c);

    Transform mTransform{this};
    bool mActive = true;
    bool mDestroyed = false;
    SceneObject* mParent = nullptr;
    Scene* mScene = nullptr;
    std::vector<std::unique_ptr<SceneObject>> mChildren;
    std::vector<std::unique_ptr<Component>> mComponents;
};

template <class T>
T* Component::GetComponent() const {
    return mObject ? mObject->GetComponent<T>() : nullptr;
}

class Scene {
public:
    explicit Scene(std::string n) : name(std::move(n)) {}
    ~Scene();
    std::string name;
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return mRoots; }
    SceneObject* AddRoot(std::unique_ptr<SceneObject> obj);
    SceneObject* CreateRoot(const std::string& objName);
    std::unique_ptr<SceneObject> DetachRoot(SceneObject* obj);
    bool live() const { return mLive; }

private:
    friend class SceneManager;
    friend class SceneObject;
    std::vector<std::unique_ptr<SceneObject>> mRoots;
    bool mLive = false;
};

// Builds a scene from content over several frames. Made by the scene loader (assets).
class SceneBuildJob {
public:
    virtual ~SceneBuildJob() = default;
    // Does one chunk of work; returns progress 0..1 of the build.
    virtual float Advance() = 0;
    virtual bool Done() const = 0;
    virtual bool Failed() const { return false; }
    // The built roots, detached (no lifecycle calls yet).
    virtual std::vector<std::unique_ptr<SceneObject>> TakeRoots() = 0;
    // Resolves references once the roots are in the scene, before Awake.
    virtual void Resolve(Scene& scene) {}
};

class AsyncSceneLoad {
public:
    float progress = 0.0f; // 0..0.9 while building, 1 once the scene is active
    bool isDone = false;
    bool failed = false;
    bool allowSceneActivation = true;
};

class SceneManager {
public:
    using LoaderFn = std::function<std::unique_ptr<SceneBuildJob>(const std::string& name)>;
    static void SetLoader(LoaderFn loader);

    static Scene* ActiveScene();
    // Objects that survive scene loads live here.
    static Scene* PersistentScene();
    // Replaces the active scene at the end of this frame.
    static void LoadScene(const std::string& name);
    // Builds over frames, then replaces the active scene.
    static std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(const std::string& name);
    // Loads a scene now (tests, start-up). Returns false when it cannot be built.
    static bool LoadSceneNow(const std::string& name);
    // An empty active scene (tests).
    static Scene* NewEmptyScene(const std::string& name);
    static void DontDestroyOnLoad(SceneObject* obj);

    // "/Root/Child" from a root, or "Name/Child" searched from any object of any loaded scene.
    // Finds inactive objects too; FindActive only active-in-hierarchy ones.
    static SceneObject* Find(const std::string& path);
    static SceneObject* FindActive(const std::string& path);
    static SceneObject* FindWithTag(const std::string& tag);
    static std::vector<SceneObject*> FindAllWithTag(const std::string& tag);
    template <class T>
    static T* FindObjectOfType() {
        for (auto* root : AllRoots())
            if (auto* p = root->GetComponentInChildren<T>(false)) return p;
        return nullptr;
    }
    static std::vector<SceneObject*> AllRoots();

    // Frame loop.
    static void Update();
    static void LateUpdate();
    static void FixedUpdate();
    static void RunStarts();
    static void RunTimers();
    static void EndOfFrame(); // destroys marked objects, applies pending scene loads
    static void BroadcastPause(bool paused);
    static void BroadcastQuit();
    static void Reset(); // drops every scene (tests, shutdown)

    // Visits every active-and-enabled component of every live scene.
    static void ForEachComponent(const std::function<void(Component*)>& fn);

    // Sizes of the frame loop's lists, to watch them over a long run.
    struct Stats {
        size_t behaviours = 0;    // active and enabled components
        size_t pendingStarts = 0; // components waiting for their Start
        size_t timers = 0;
        size_t objects = 0;       // scene objects in every loaded scene
    };
    static Stats GetStats();

    // Changes with every change of the object trees: an object or component added, enabled,
    // disabled, activated, deactivated, reparented, reordered or destroyed, a scene loaded or
    // dropped. Caches of what a tree holds compare it to see whether they are still good.
    static uint64_t Generation();

    static Event<const std::string&>& SceneLoaded();

private:
    friend class SceneObject;
    friend class Component;
    static void ActivateScene(std::unique_ptr<Scene> scene, SceneBuildJob* job);
    // A component just enabled waits for its Start once, however often it is enabled before.
    static void QueueStart(Component* c);
};

} // namespace tv
