/*
 * Keeps trees of scene objects alive and drives their components through activation, per-frame
 * callbacks and destruction. The state shared between calls sits in one World: the active and
 * persistent scenes, the enabled components, queued starts, timers and pending work. Attaching,
 * enabling or reparenting in a live scene ends in PropagateActivation or ActivateComponent, which
 * wake components and queue their Start for RunStarts. Update, LateUpdate and FixedUpdate then
 * call the started ones. Destroy only disables and marks; EndOfFrame frees what was marked,
 * advances background loads and performs a requested scene switch, so pointers stay usable while
 * the frame's callbacks run.
 */
#include "engine/core/Scene.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace tv {
namespace {

// A delayed call. Cancelling sets dead instead of erasing the entry, so a callback can cancel
// timers while RunTimers is walking the list by index.
struct Timer {
    Ref<Component> owner;
    // Compared by address to find a component's timers; liveness is judged through owner.
    const Component* ownerRaw;
    std::string name;
    std::function<void()> fn;
    // Absolute due time on the Time::time clock, not a remaining delay.
    float next;
    float rate; // <= 0: once
    bool dead = false;
};

// State shared by the functions below. The two scenes own their object trees; the behaviour and
// pending-destroy lists hold plain pointers, so an entry has to leave them before its target is
// freed.
struct World {
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    SceneManager::LoaderFn loader;
    std::vector<Component*> behaviours; // active and enabled, in enable order
    std::vector<Ref<Component>> pendingStart;
    std::vector<SceneObject*> pendingDestroyObjects;
    std::vector<Component*> pendingDestroyComponents;
    std::vector<Timer> timers;
    std::string pendingLoad;
    // Kept apart from pendingLoad so that the request does not depend on what the name contains.
    bool hasPendingLoad = false;
    struct AsyncJob {
        std::string name;
        std::unique_ptr<SceneBuildJob> job;
        std::shared_ptr<AsyncSceneLoad> op;
    };
    std::vector<AsyncJob> async;
    Event<const std::string&> sceneLoaded;
    // Set when behaviours has null slots for EndOfFrame to squeeze out.
    bool compactBehaviours = false;
};

// Built on first use, so code running during static initialisation elsewhere can already reach it.
World& W() {
    static World w;
    return w;
}

// Rises whenever structure or activity changes. A caller can store the value next to a cached
// lookup and redo the lookup once the numbers differ.
uint64_t gGeneration = 1;
void Changed() { ++gGeneration; }

void AddBehaviour(Component* c) { W().behaviours.push_back(c); }
// Blanks the slot instead of erasing it. The update loops walk this list by index, and erasing in
// the middle of a callback would shift later components and make the loop skip one.
void RemoveBehaviour(Component* c) {
    for (auto& b : W().behaviours)
        if (b == c) {
            b = nullptr;
            W().compactBehaviours = true;
        }
}

// Descends one level per part, starting at parts[from], and takes the first live child with that
// name without going back to try a twin. When from equals parts.size() nothing is left to match
// and obj itself is returned, which is how one-part paths succeed in the callers that pass 1.
SceneObject* FindInChildren(const SceneObject* obj, const std::vector<std::string>& parts, size_t from) {
    const SceneObject* cur = obj;
    for (size_t i = from; i < parts.size(); ++i) {
        const SceneObject* next = nullptr;
        for (auto& ch : cur->children())
            if (!ch->IsDestroyed() && ch->name == parts[i]) {
                next = ch.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<SceneObject*>(cur);
}

// Drops empty segments, so "/A//B/" gives A and B, while "/" gives an empty list. Callers check
// for the empty list before they touch parts[0].
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string cur;
    for (char ch : path) {
        if (ch == '/') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

// Depth-first search that tries the path at obj and, if the rest does not match there, in each
// child's subtree. parts must not be empty.
SceneObject* SearchAnywhere(SceneObject* obj, const std::vector<std::string>& parts) {
    if (obj->IsDestroyed()) return nullptr;
    if (obj->name == parts[0])
        if (auto* hit = FindInChildren(obj, parts, 1)) return hit;
    for (auto& ch : obj->children())
        if (auto* hit = SearchAnywhere(ch.get(), parts)) return hit;
    return nullptr;
}

// Testing activeSelf is enough because the walk starts at a root and stops at the first inactive
// object, so ancestors have already been checked. With firstOnly, out must come in empty, since a
// non-empty list is the signal to stop.
void CollectTagged(SceneObject* obj, const std::string& tag, std::vector<SceneObject*>& out, bool firstOnly) {
    if (obj->IsDestroyed() || !obj->activeSelf()) return;
    if (obj->tag == tag) {
        out.push_back(obj);
        if (firstOnly) return;
    }
    for (auto& ch : obj->children()) {
        CollectTagged(ch.get(), tag, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

} // namespace

// ---------------------------------------------------------------- Transform

Transform* Transform::parent() const {
    return mOwner && mOwner->parent() ? &mOwner->parent()->transform() : nullptr;
}

// Each ancestor multiplies from the left, giving root * ... * parent * local, so a point passes
// through the local matrix first.
Mat4 Transform::LocalToWorld() const {
    Mat4 m = LocalMatrix();
    for (const Transform* p = parent(); p; p = p->parent()) m = p->LocalMatrix() * m;
    return m;
}

// The w of 1 makes the parent's translation count. The object's own rotation and scale do not
// affect where its origin lies.
Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? Vec3(p->LocalToWorld() * Vec4(localPosition, 1.0f)) : localPosition;
}

// Moves the world point into the parent's space. Under an unrotated, unscaled parent at x = 5,
// world x = 7 is stored as local x = 2.
void Transform::SetPosition(const Vec3& world) {
    const Transform* p = parent();
    localPosition = p ? Vec3(p->WorldToLocal() * Vec4(world, 1.0f)) : world;
}

// Combines the rotations alone instead of extracting one from LocalToWorld, so scale in the chain
// cannot distort the result.
Quat Transform::rotation() const {
    Quat q = localRotation;
    for (const Transform* p = parent(); p; p = p->parent()) q = p->localRotation * q;
    return q;
}

// Solves parent * local = world for local, which is why the inverse stands on the left.
void Transform::SetRotation(const Quat& world) {
    const Transform* p = parent();
    localRotation = p ? glm::inverse(p->rotation()) * world : world;
}

// Componentwise product up the chain. It ignores rotation, so it is only an approximation where a
// rotated child sits under an unevenly scaled parent.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale;
    for (const Transform* p = parent(); p; p = p->parent()) s *= p->localScale;
    return s;
}

// Turns the offset from point and applies the same turn to the orientation. With point (1,0,0), a
// position of (3,0,0) and 180 degrees about the y axis, the offset (2,0,0) becomes (-2,0,0) and
// the object lands at (-1,0,0).
void Transform::RotateAround(const Vec3& point, const Vec3& axis, float deg) {
    Quat q = math::AngleAxis(deg, axis);
    Vec3 pos = position();
    SetPosition(point + q * (pos - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    Vec3 d = target - position();
    // A target at the object's own position gives no direction to look along, so the rotation is
    // left as it is.
    if (glm::length(d) < 1e-6f) return;
    SetRotation(math::LookRotation(d, up));
}

// ---------------------------------------------------------------- Component

Component::~Component() = default;

Transform& Component::transform() const { return mObject->transform(); }

// Stricter than the enabled flag: the object and its ancestors must be active and the scene must
// already be live.
bool Component::isActiveAndEnabled() const {
    return mEnabled && !mDestroyed && mObject && mObject->activeInHierarchy() && mObject->scene() &&
           mObject->scene()->live();
}

// Outside a live, active hierarchy only the flag is stored, and ActivateComponent acts on it
// later. Otherwise the callback runs at once. mEnabledCalled records that OnEnable was issued, so
// OnDisable is sent only as its counterpart.
void Component::SetEnabled(bool enabled) {
    if (mEnabled == enabled) return;
    mEnabled = enabled;
    Changed();
    if (!mObject || !mObject->scene() || !mObject->scene()->live() || !mObject->activeInHierarchy() || mDestroyed)
        return;
    if (enabled) {
        // Set before OnEnable so that a callback which disables the component again still gets its
        // matching OnDisable.
        mEnabledCalled = true;
        AddBehaviour(this);
        OnEnable();
        SceneManager::QueueStart(this);
    } else if (mEnabledCalled) {
        mEnabledCalled = false;
        RemoveBehaviour(this);
        OnDisable();
    }
}

// Returns 0 when nothing was started, either because the routine is empty or because the object is
// inactive.
int Component::StartRoutine(Routine routine) {
    if (!routine) return 0;
    if (!mObject || !mObject->activeInHierarchy()) {
        Log::Warning("Routine not started: object inactive: " + (mObject ? mObject->name : std::string("?")));
        return 0;
    }
    // Release gives up the wrapper's hold on the routine, and the component is passed along so
    // StopAllOf can find its routines.
    return detail::StartRoutineFor(this, routine.Release());
}

void Component::StopRoutine(int id) { RoutineScheduler::Stop(id); }
void Component::StopAllRoutines() { RoutineScheduler::StopAllOf(this); }

// The rate of 0 marks a single shot. A delay of 2 requested at time 10 is stored as due at 12.
void Component::Invoke(const std::string& name, std::function<void()> fn, float delay) {
    W().timers.push_back({Ref<Component>(this), this, name, std::move(fn), Time::time + delay, 0.0f});
}

// A rate of zero or less would read as a single shot in Timer, so it is replaced by a tiny
// positive interval. The timer then fires once on each RunTimers pass that finds it due.
void Component::InvokeRepeating(const std::string& name, std::function<void()> fn, float delay, float rate) {
    W().timers.push_back({Ref<Component>(this), this, name, std::move(fn), Time::time + delay, rate > 0 ? rate : 0.0001f});
}

// Marks each timer of this component that carries the name; RunTimers removes them at the end of
// its pass.
void Component::CancelInvoke(const std::string& name) {
    for (auto& t : W().timers)
        if (t.ownerRaw == this && t.name == name) t.dead = true;
}

void Component::CancelInvoke() {
    for (auto& t : W().timers)
        if (t.ownerRaw == this) t.dead = true;
}

// A single-shot timer is marked dead before its callback runs, so asking from inside that callback
// does not count the running call.
bool Component::IsInvoking(const std::string& name) const {
    for (auto& t : W().timers)
        if (t.ownerRaw == this && t.name == name && !t.dead && t.owner) return true;
    return false;
}

// ---------------------------------------------------------------- SceneObject

SceneObject::SceneObject(std::string n) : name(std::move(n)) {}

// Sends neither OnDisable nor OnDestroy; the destroy paths issue those beforehand. What happens
// here is removal of the pointers held by the behaviour list and the routine scheduler before the
// memory goes away.
SceneObject::~SceneObject() {
    Changed();
    // Children first, then components; every Ref to them reads empty from here on.
    mChildren.clear();
    for (auto& c : mComponents) {
        if (c->mEnabledCalled) RemoveBehaviour(c.get());
        RoutineScheduler::StopAllOf(c.get());
        c->KillToken();
    }
    mComponents.clear();
    KillToken();
}

// A destroyed mark anywhere up the chain counts as inactive, so descendants of a marked object
// stop being active before they are freed.
bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->mParent)
        if (!o->mActive || o->mDestroyed) return false;
    return true;
}

// Brings one component up: Awake once in its life, then OnEnable if it is enabled and not already
// registered. The caller makes sure that the object is active and its scene live.
void SceneObject::ActivateComponent(Component* c) {
    if (c->mDestroyed) return;
    if (!c->mAwoken) {
        c->mAwoken = true;
        c->Awake();
        // Awake may have destroyed the component or switched the object off, and in either case
        // OnEnable must not follow.
        if (c->mDestroyed || !activeInHierarchy()) return;
    }
    if (c->mEnabled && !c->mEnabledCalled) {
        c->mEnabledCalled = true;
        AddBehaviour(c);
        c->OnEnable();
        SceneManager::QueueStart(c);
    }
}

// Silent while the scene is not live, which lets a loader assemble whole trees before a component
// wakes.
void SceneObject::PropagateActivation(bool nowActive) {
    // Called on an object whose effective activity changed. Visits the subtree that follows it.
    if (!mScene || !mScene->live()) return;
    if (nowActive) {
        if (!mActive) return;
        // A component callback can free this object, so the Ref is tested before members are read
        // again.
        Ref<SceneObject> self(this);
        // Indexed, with the size read each time round, because Awake and OnEnable may attach
        // further components to this object.
        for (size_t i = 0; i < mComponents.size(); ++i) {
            ActivateComponent(mComponents[i].get());
            if (!self || !activeInHierarchy()) return;
        }
        // Children that are switched off themselves return at the mActive test in their own call.
        for (size_t i = 0; i < mChildren.size(); ++i) mChildren[i]->PropagateActivation(true);
    } else {
        for (size_t i = 0; i < mComponents.size(); ++i) {
            Component* c = mComponents[i].get();
            if (c->mEnabledCalled) {
                // Cleared before the callback so that a nested disable or destroy from OnDisable
                // does not send it twice.
                c->mEnabledCalled = false;
                RemoveBehaviour(c);
                c->OnDisable();
            }
            RoutineScheduler::StopAllOf(c);
        }
        // A child that was switched off itself was already inactive, so its subtree has nothing to
        // disable.
        for (size_t i = 0; i < mChildren.size(); ++i)
            if (mChildren[i]->mActive) mChildren[i]->PropagateActivation(false);
    }
}

// Under an inactive parent only the flag changes, since the effective activity stays the same; the
// flag is consulted when the parent is activated.
void SceneObject::SetActive(bool active) {
    if (mActive == active) return;
    Changed();
    const bool parentActive = !mParent || mParent->activeInHierarchy();
    mActive = active;
    if (!parentActive || mDestroyed) return;
    if (active) PropagateActivation(true);
    else {
        // Disable everything below, which was active until now.
        for (auto& c : mComponents)
            if (c->mEnabledCalled) {
                c->mEnabledCalled = false;
                RemoveBehaviour(c.get());
                c->OnDisable();
            }
        // A second pass, so routines end after the OnDisable calls of this object's components.
        for (auto& c : mComponents) RoutineScheduler::StopAllOf(c.get());
        for (size_t i = 0; i < mChildren.size(); ++i)
            if (mChildren[i]->mActive) mChildren[i]->PropagateActivation(false);
    }
}

void SceneObject::SetScene(Scene* s) {
    mScene = s;
    for (auto& ch : mChildren) ch->SetScene(s);
}

// Takes ownership and returns a plain pointer to the child. The scene is set before activation
// because PropagateActivation reads it to decide whether callbacks may run.
SceneObject* SceneObject::AddChild(std::unique_ptr<SceneObject> child) {
    SceneObject* raw = child.get();
    raw->mParent = this;
    mChildren.push_back(std::move(child));
    Changed();
    raw->SetScene(mScene);
    if (mScene && mScene->live() && raw->activeInHierarchy()) raw->PropagateActivation(true);
    return raw;
}

SceneObject* SceneObject::CreateChild(const std::string& childName) {
    return AddChild(std::make_unique<SceneObject>(childName));
}

// Moves the object together with its subtree; a null parent makes it a root. worldPositionStays
// preserves world position and rotation, while local scale is left alone, so world scale can
// change. A parent inside the object's own subtree is refused, because the tree would then own
// itself.
void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
    if (newParent == mParent) return;
    for (SceneObject* p = newParent; p; p = p->mParent)
        if (p == this) {
            Log::Error("SetParent: cycle refused for " + name);
            return;
        }
    // Read before detaching, because both values are worked out through the old parent.
    const Vec3 wp = mTransform.position();
    const Quat wr = mTransform.rotation();
    const bool wasActive = activeInHierarchy();
    std::unique_ptr<SceneObject> self;
    if (mParent) {
        auto& sib = mParent->mChildren;
        for (auto it = sib.begin(); it != sib.end(); ++it)
            if (it->get() == this) {
                self = std::move(*it);
                sib.erase(it);
                break;
            }
    } else if (mScene) {
        self = mScene->DetachRoot(this);
    }
    // Neither a parent nor a scene gave up ownership, so there is nothing that can be moved.
    if (!self) {
        Log::Error("SetParent: object not owned: " + name);
        return;
    }
    // An object that becomes a root stays in its current scene and falls back to the active scene
    // only if it has none.
    Scene* targetScene = newParent ? newParent->mScene : (mScene ? mScene : SceneManager::ActiveScene());
    mParent = nullptr;
    Changed();
    if (newParent) {
        mParent = newParent;
        newParent->mChildren.push_back(std::move(self));
        SetScene(newParent->mScene);
    } else if (targetScene) {
        targetScene->mRoots.push_back(std::move(self));
        SetScene(targetScene);
    }
    // Must follow the relinking, since the setters convert world values through the new parent.
    if (worldPositionStays) {
        mTransform.SetPosition(wp);
        mTransform.SetRotation(wr);
    }
    // Moving between two active parents, or two inactive ones, sends no OnEnable or OnDisable.
    const bool nowActive = activeInHierarchy();
    if (mScene && mScene->live() && wasActive != nowActive) PropagateActivation(nowActive);
}

// Roots are counted among their scene's roots. An object with neither parent nor scene gets 0.
int SceneObject::GetSiblingIndex() const {
    const auto& sib = mParent ? mParent->mChildren : (mScene ? mScene->mRoots : mChildren);
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

// Clamps the index to the list. The object is taken out before it is put back, so index is its
// final place: moving A to 2 in A B C D leaves B C D, then gives B C A D.
void SceneObject::SetSiblingIndex(int index) {
    auto* sibp = mParent ? &mParent->mChildren : (mScene ? &mScene->mRoots : nullptr);
    if (!sibp) return;
    auto& sib = *sibp;
    int cur = GetSiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
    if (cur == index) return;
    Changed();
    auto p = std::move(sib[cur]);
    sib.erase(sib.begin() + cur);
    sib.insert(sib.begin() + index, std::move(p));
}

// The oversized index relies on the clamp in SetSiblingIndex to mean the last place.
void SceneObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void SceneObject::SetAsFirstSibling() { SetSiblingIndex(0); }

// Searches below this object, inactive children included. A leading slash makes no difference here
// because SplitPath drops it.
SceneObject* SceneObject::Find(const std::string& path) const {
    auto parts = SplitPath(path);
    if (parts.empty()) return nullptr;
    return FindInChildren(this, parts, 0);
}

// Builds a rooted path such as "/Root/Arm/Hand", the form that SceneManager::Find anchors at the
// scene roots.
std::string SceneObject::Path() const {
    std::string p;
    for (const SceneObject* o = this; o; o = o->mParent) p = "/" + o->name + p;
    return p;
}

// Hands out ids in order of first request: the first class gets 0, the second 1, and a repeated
// request returns the stored id. They depend on that order, so they should not be saved between
// runs. The lock covers both the lookup and the insertion.
uint32_t detail::ClassIdOf(const std::type_info& concrete) {
    static std::mutex lock;
    static std::unordered_map<std::type_index, uint32_t> ids;
    std::lock_guard<std::mutex> hold(lock);
    auto [it, added] = ids.try_emplace(std::type_index(concrete), static_cast<uint32_t>(ids.size()));
    // Ids beyond kNoClassId collapse into it, so classes past that limit share one value.
    return std::min(it->second, Component::kNoClassId);
}

// Sets the owner and class id before activation, because Awake may already use them. In a live,
// active hierarchy Awake and OnEnable run before this returns.
Component* SceneObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->mObject = this;
    raw->mClassId = detail::ClassIdOf(typeid(*raw));
    mComponents.push_back(std::move(c));
    Changed();
    if (mScene && mScene->live() && activeInHierarchy()) ActivateComponent(raw);
    return raw;
}

Component* SceneObject::GetComponentByType(const std::string& typeName) const {
    for (auto& c : mComponents)
        if (!c->mDestroyed && typeName == c->TypeName()) return c.get();
    return nullptr;
}

// Disables the subtree now and leaves OnDestroy and freeing to EndOfFrame. Activity is read before
// the mark is set, as a marked object reports itself inactive.
void SceneObject::Destroy(SceneObject* obj) {
    if (!obj || obj->mDestroyed) return;
    const bool wasActive = obj->activeInHierarchy();
    if (wasActive) obj->PropagateActivation(false);
    obj->mDestroyed = true;
    Changed();
    W().pendingDestroyObjects.push_back(obj);
}

// Same deferral for a single component: OnDisable comes now if it is owed, OnDestroy and removal
// in EndOfFrame.
void SceneObject::Destroy(Component* c) {
    if (!c || c->mDestroyed) return;
    if (c->mEnabledCalled) {
        c->mEnabledCalled = false;
        RemoveBehaviour(c);
        c->OnDisable();
    }
    RoutineScheduler::StopAllOf(c);
    c->mDestroyed = true;
    Changed();
    W().pendingDestroyComponents.push_back(c);
}

namespace {
// Descendants are told before their ancestors. A component that never woke gets no OnDestroy, but
// its timers are cancelled all the same.
void CallOnDestroy(SceneObject* obj) {
    for (auto& ch : obj->children()) CallOnDestroy(ch.get());
    for (auto& c : obj->components()) {
        c->CancelInvoke();
        if (c->wasAwoken()) c->OnDestroy();
    }
}
} // namespace

// Runs OnDisable, OnDestroy and the freeing before it returns, so a pointer to the object must not
// be used afterwards. holder releases the subtree when it goes out of scope.
void SceneObject::DestroyImmediate(SceneObject* obj) {
    if (!obj) return;
    if (!obj->mDestroyed && obj->activeInHierarchy()) obj->PropagateActivation(false);
    obj->mDestroyed = true;
    Changed();
    CallOnDestroy(obj);
    std::unique_ptr<SceneObject> holder;
    if (obj->mParent) {
        auto& sib = obj->mParent->mChildren;
        for (auto it = sib.begin(); it != sib.end(); ++it)
            if (it->get() == obj) {
                holder = std::move(*it);
                sib.erase(it);
                break;
            }
    } else if (obj->mScene) {
        holder = obj->mScene->DetachRoot(obj);
    }
    auto& pend = W().pendingDestroyObjects;
    std::erase(pend, obj);
    // holder's destructor frees it; an unowned object is left to its owner.
}

// ---------------------------------------------------------------- Scene

Scene::~Scene() {
    // Cleared first so that activation code reached during teardown sees a scene that is no longer
    // live.
    mLive = false;
    Changed();
    mRoots.clear();
}

// Adding to a scene that is not live sends no callbacks; ActivateScene wakes those roots later.
SceneObject* Scene::AddRoot(std::unique_ptr<SceneObject> obj) {
    SceneObject* raw = obj.get();
    raw->mParent = nullptr;
    mRoots.push_back(std::move(obj));
    Changed();
    raw->SetScene(this);
    if (mLive && raw->activeInHierarchy()) raw->PropagateActivation(true);
    return raw;
}

SceneObject* Scene::CreateRoot(const std::string& objName) { return AddRoot(std::make_unique<SceneObject>(objName)); }

// Passes ownership to the caller, or returns null if obj is not a root here. The object's scene
// pointer is not touched, so the caller has to set the new one.
std::unique_ptr<SceneObject> Scene::DetachRoot(SceneObject* obj) {
    for (auto it = mRoots.begin(); it != mRoots.end(); ++it)
        if (it->get() == obj) {
            auto p = std::move(*it);
            mRoots.erase(it);
            Changed();
            return p;
        }
    return nullptr;
}

// ---------------------------------------------------------------- SceneManager

void SceneManager::SetLoader(LoaderFn loader) { W().loader = std::move(loader); }

Scene* SceneManager::ActiveScene() { return W().active.get(); }

// Created on first request and live at once. ActivateScene replaces only the active scene, so
// objects kept here outlast a scene change.
Scene* SceneManager::PersistentScene() {
    auto& w = W();
    if (!w.persistent) {
        w.persistent = std::make_unique<Scene>("DontDestroyOnLoad");
        w.persistent->mLive = true;
        Changed();
    }
    return w.persistent.get();
}

Scene* SceneManager::NewEmptyScene(const std::string& name) {
    ActivateScene(std::make_unique<Scene>(name), nullptr);
    return W().active.get();
}

// Only records the request, so the calling component is not freed beneath its own call. EndOfFrame
// does the load, and with several requests before then the last name wins.
void SceneManager::LoadScene(const std::string& name) {
    W().pendingLoad = name;
    W().hasPendingLoad = true;
}

// Always returns an operation. A failure found here has both failed and isDone set, so code
// waiting on isDone does not wait forever.
std::shared_ptr<AsyncSceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncSceneLoad>();
    auto& w = W();
    if (!w.loader) {
        Log::Error("No scene loader for: " + name);
        op->failed = true;
        op->isDone = true;
        return op;
    }
    auto job = w.loader(name);
    if (!job) {
        Log::Error("Scene not found: " + name);
        op->failed = true;
        op->isDone = true;
        return op;
    }
    w.async.push_back({name, std::move(job), op});
    return op;
}

// Builds the whole scene before returning. The current scene is touched only once the build has
// succeeded, so a failure leaves it running.
bool SceneManager::LoadSceneNow(const std::string& name) {
    auto& w = W();
    if (!w.loader) {
        Log::Error("No scene loader for: " + name);
        return false;
    }
    auto job = w.loader(name);
    if (!job) {
        Log::Error("Scene not found: " + name);
        return false;
    }
    while (!job->Done()) job->Advance();
    if (job->Failed()) {
        Log::Error("Scene failed to build: " + name);
        return false;
    }
    auto scene = std::make_unique<Scene>(name);
    // The new scene is not live yet, so its roots are linked without waking a component.
    for (auto& r : job->TakeRoots()) {
        r->mParent = nullptr;
        r->SetScene(scene.get());
        scene->mRoots.push_back(std::move(r));
    }
    ActivateScene(std::move(scene), job.get());
    return true;
}

// Replaces the active scene: disables and destroys the old one, installs the new one, then wakes
// it. job may be null and stays owned by the caller.
void SceneManager::ActivateScene(std::unique_ptr<Scene> scene, SceneBuildJob* job) {
    auto& w = W();
    if (w.active) {
        // Unload: everything active is disabled and destroyed.
        for (auto& r : w.active->mRoots)
            if (r->activeInHierarchy()) r->PropagateActivation(false);
        // A separate pass, so the old roots have been disabled throughout before the first
        // OnDestroy runs.
        for (auto& r : w.active->mRoots) CallOnDestroy(r.get());
        for (auto& r : w.active->mRoots) r->mDestroyed = true;
        // Has to come before the reset, because the filter reads each object's scene pointer and
        // the reset frees those objects.
        std::erase_if(w.pendingDestroyObjects, [&](SceneObject* o) { return o->scene() == w.active.get(); });
        w.active.reset();
    }
    w.active = std::move(scene);
    // Runs while the scene is installed but not yet live, so the job finishes before the first
    // Awake.
    if (job) job->Resolve(*w.active);
    w.active->mLive = true;
    Changed();
    // Indexed because an Awake may add roots to this scene while the loop runs.
    for (size_t i = 0; i < w.active->mRoots.size(); ++i) {
        SceneObject* r = w.active->mRoots[i].get();
        if (r->activeInHierarchy()) r->PropagateActivation(true);
    }
    // Listeners run after the Awake and OnEnable calls above; the queued Start calls wait for
    // RunStarts.
    w.sceneLoaded(w.active->name);
}

// Climbs to the topmost ancestor and moves that whole tree, since only roots can change scene this
// way. No activation callbacks are sent.
void SceneManager::DontDestroyOnLoad(SceneObject* obj) {
    if (!obj) return;
    while (obj->parent()) obj = obj->parent();
    Scene* from = obj->scene();
    Scene* to = PersistentScene();
    if (from == to) return;
    std::unique_ptr<SceneObject> holder = from ? from->DetachRoot(obj) : nullptr;
    if (!holder) return;
    to->mRoots.push_back(std::move(holder));
    obj->SetScene(to);
    Changed();
}

// Returns a separate list, with the active scene first, so the searches built on it prefer the
// active scene to the persistent one.
std::vector<SceneObject*> SceneManager::AllRoots() {
    std::vector<SceneObject*> out;
    auto& w = W();
    if (w.active)
        for (auto& r : w.active->mRoots)
            if (!r->IsDestroyed()) out.push_back(r.get());
    if (w.persistent)
        for (auto& r : w.persistent->mRoots)
            if (!r->IsDestroyed()) out.push_back(r.get());
    return out;
}

// "/A/B" matches only when A is a root, while "A/B" may begin at any depth. Inactive objects are
// found too; destroyed ones are not.
SceneObject* SceneManager::Find(const std::string& path) {
    auto parts = SplitPath(path);
    if (parts.empty()) return nullptr;
    const bool fromRoot = !path.empty() && path[0] == '/';
    for (auto* r : AllRoots()) {
        if (fromRoot) {
            if (r->name == parts[0])
                if (auto* hit = FindInChildren(r, parts, 1)) return hit;
        } else if (auto* hit = SearchAnywhere(r, parts)) {
            return hit;
        }
    }
    return nullptr;
}

// Tests only the first match from Find, so an inactive first match gives null.
SceneObject* SceneManager::FindActive(const std::string& path) {
    auto* o = Find(path);
    return (o && o->activeInHierarchy()) ? o : nullptr;
}

SceneObject* SceneManager::FindWithTag(const std::string& tag) {
    std::vector<SceneObject*> out;
    for (auto* r : AllRoots()) {
        CollectTagged(r, tag, out, true);
        if (!out.empty()) return out[0];
    }
    return nullptr;
}

// Objects inside an inactive subtree are left out, even if they are switched on themselves.
std::vector<SceneObject*> SceneManager::FindAllWithTag(const std::string& tag) {
    std::vector<SceneObject*> out;
    for (auto* r : AllRoots()) CollectTagged(r, tag, out, false);
    return out;
}

// Start happens once in a component's life: mStarted blocks it after it has run, and mStartQueued
// prevents a second entry while one is waiting.
void SceneManager::QueueStart(Component* c) {
    if (c->mStarted || c->mStartQueued) return;
    c->mStartQueued = true;
    W().pendingStart.emplace_back(c);
}

void SceneManager::RunStarts() {
    auto& w = W();
    // Starts may enable more components; those join the end of the queue and start in this pass.
    for (size_t i = 0; i < w.pendingStart.size(); ++i) {
        // The queue holds Refs, so a component freed while waiting reads as null here. The plain
        // pointer is kept because Start may grow the queue and move its entries.
        Component* c = w.pendingStart[i].get();
        if (!c) continue;
        c->mStartQueued = false;
        // One that is inactive now leaves the queue; enabling it again queues it again.
        if (c->mStarted || !c->isActiveAndEnabled()) continue;
        c->mStarted = true;
        c->Start();
    }
    w.pendingStart.clear();
}

// The count is fixed up front, so components enabled during the loop wait for a later pass.
// Disabled ones leave null slots, and those whose Start has not run yet are skipped.
void SceneManager::Update() {
    auto& b = W().behaviours;
    const size_t n = b.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = b[i];
        if (c && c->mStarted && c->mEnabledCalled) c->Update();
    }
}

// Takes its own count, so components enabled since the last Update loop began are considered here
// once they have started.
void SceneManager::LateUpdate() {
    auto& b = W().behaviours;
    const size_t n = b.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = b[i];
        if (c && c->mStarted && c->mEnabledCalled) c->LateUpdate();
    }
}

// Keeps the same rules as Update: a fixed count, null slots skipped, and no call before Start.
void SceneManager::FixedUpdate() {
    auto& b = W().behaviours;
    const size_t n = b.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = b[i];
        if (c && c->mStarted && c->mEnabledCalled) c->FixedUpdate();
    }
}

// Fires each due timer at most once per call. Entries are reached by index because a callback may
// add timers and reallocate the list; those additions wait for the next call.
void SceneManager::RunTimers() {
    auto& w = W();
    const size_t n = w.timers.size();
    for (size_t i = 0; i < n; ++i) {
        if (w.timers[i].dead) continue;
        Component* owner = w.timers[i].owner.get();
        if (!owner) {
            w.timers[i].dead = true;
            continue;
        }
        // An inactive object holds its timers without moving their due time, so an overdue one
        // fires on the first pass after reactivation. The component's own enabled flag is not
        // consulted.
        if (!owner->gameObject() || !owner->gameObject()->activeInHierarchy()) continue;
        // The small margin lets a timer fire on time when rounding leaves the clock just short of
        // it.
        if (Time::time + 1e-6f < w.timers[i].next) continue;
        // Copied because the callback may grow the timer list, which would move the stored
        // function while it is running.
        auto fn = w.timers[i].fn;
        // Counts from the due time, not from now, so lateness does not add up: due at 12 with rate
        // 0.5 and run at 12.1, it is next due at 12.5.
        if (w.timers[i].rate > 0.0f) w.timers[i].next += w.timers[i].rate;
        else w.timers[i].dead = true;
        fn();
    }
    std::erase_if(w.timers, [](const Timer& t) { return t.dead; });
}

// Order matters here: destruction first, then tidying the behaviour list, then background loads,
// and last the requested scene switch.
void SceneManager::EndOfFrame() {
    auto& w = W();
    // Destroy marked components, then objects (their destruction may mark more).
    for (size_t guard = 0; guard < 8 && (!w.pendingDestroyComponents.empty() || !w.pendingDestroyObjects.empty());
         ++guard) {
        // Moved into a local list so that OnDestroy can mark more components without disturbing
        // this loop. The outer loop picks those up, for at most eight rounds; what remains waits
        // for the next call.
        auto comps = std::move(w.pendingDestroyComponents);
        w.pendingDestroyComponents.clear();
        for (Component* c : comps) {
            SceneObject* o = c->mObject;
            c->CancelInvoke();
            if (c->mAwoken) c->OnDestroy();
            if (!o) continue;
            auto& list = o->mComponents;
            for (auto it = list.begin(); it != list.end(); ++it)
                if (it->get() == c) {
                    (*it)->KillToken();
                    list.erase(it);
                    Changed();
                    break;
                }
        }
        auto objs = std::move(w.pendingDestroyObjects);
        w.pendingDestroyObjects.clear();
        for (SceneObject* o : objs) {
            // Skip objects whose ancestor is also being destroyed in this batch.
            bool ancestorDying = false;
            for (SceneObject* p = o->mParent; p; p = p->mParent)
                if (std::find(objs.begin(), objs.end(), p) != objs.end()) ancestorDying = true;
            if (ancestorDying) continue;
            CallOnDestroy(o);
            std::unique_ptr<SceneObject> holder;
            if (o->mParent) {
                auto& sib = o->mParent->mChildren;
                for (auto it = sib.begin(); it != sib.end(); ++it)
                    if (it->get() == o) {
                        holder = std::move(*it);
                        sib.erase(it);
                        break;
                    }
            } else if (o->mScene) {
                holder = o->mScene->DetachRoot(o);
            }
        }
    }
    if (w.compactBehaviours) {
        std::erase(w.behaviours, nullptr);
        w.compactBehaviours = false;
    }
    // Background loads advance one chunk a frame.
    for (size_t i = 0; i < w.async.size();) {
        auto& a = w.async[i];
        if (!a.job->Done()) {
            float p = a.job->Advance();
            // Building fills the first 0.9 of the progress and activation the rest, so a job that
            // is half built reports 0.45.
            a.op->progress = std::min(0.9f, p * 0.9f);
        }
        if (a.job->Done()) {
            if (a.job->Failed()) {
                Log::Error("Scene failed to build: " + a.name);
                a.op->failed = true;
                a.op->isDone = true;
                w.async.erase(w.async.begin() + static_cast<long>(i));
                continue;
            }
            a.op->progress = 0.9f;
            // While activation is held back the finished job stays in the list at 0.9 with isDone
            // false, and the flag is checked again on each call.
            if (a.op->allowSceneActivation) {
                auto scene = std::make_unique<Scene>(a.name);
                for (auto& r : a.job->TakeRoots()) {
                    r->mParent = nullptr;
                    r->SetScene(scene.get());
                    scene->mRoots.push_back(std::move(r));
                }
                // Taken out before the erase, which invalidates a. The job must live on until
                // ActivateScene has used it.
                auto job = std::move(a.job);
                auto op = a.op;
                w.async.erase(w.async.begin() + static_cast<long>(i));
                ActivateScene(std::move(scene), job.get());
                op->progress = 1.0f;
                op->isDone = true;
                continue;
            }
        }
        ++i;
    }
    if (w.hasPendingLoad) {
        // Cleared before loading so that a LoadScene call from an Awake in the new scene stays
        // queued for the next EndOfFrame.
        w.hasPendingLoad = false;
        // A copy, because such a call overwrites pendingLoad while this load still uses the name.
        std::string name = w.pendingLoad;
        LoadSceneNow(name);
    }
}

void SceneManager::BroadcastPause(bool paused) {
    ForEachComponent([&](Component* c) { c->OnApplicationPause(paused); });
}

void SceneManager::BroadcastQuit() {
    ForEachComponent([&](Component* c) { c->OnApplicationQuit(); });
}

// Walks a copy of the list, so fn may enable components without upsetting the loop; the newcomers
// are not visited. One disabled by an earlier call is skipped through mEnabledCalled.
void SceneManager::ForEachComponent(const std::function<void(Component*)>& fn) {
    auto b = W().behaviours;
    for (Component* c : b)
        if (c && c->mEnabledCalled) fn(c);
}

// Tears down both scenes with the usual OnDisable and OnDestroy calls, then empties the queues.
// The loader and the sceneLoaded subscribers are kept, so another scene can be loaded afterwards.
void SceneManager::Reset() {
    auto& w = W();
    for (Scene* s : {w.active.get(), w.persistent.get()}) {
        if (!s) continue;
        for (auto& r : s->mRoots)
            if (r->activeInHierarchy()) r->PropagateActivation(false);
        for (auto& r : s->mRoots) CallOnDestroy(r.get());
    }
    // The scenes go before the lists are cleared, since object destructors still work on the
    // behaviour list and the scheduler.
    w.active.reset();
    w.persistent.reset();
    w.behaviours.clear();
    w.pendingStart.clear();
    w.pendingDestroyObjects.clear();
    w.pendingDestroyComponents.clear();
    w.timers.clear();
    w.async.clear();
    w.hasPendingLoad = false;
    RoutineScheduler::Clear();
    Changed();
}

namespace {
// Counts the object itself and everything below it, including inactive objects and those waiting
// to be freed.
size_t CountObjects(const SceneObject* o) {
    size_t n = 1;
    for (auto& ch : o->children()) n += CountObjects(ch.get());
    return n;
}
} // namespace

// The behaviour figure is the raw list size, so it includes slots blanked since the last
// EndOfFrame.
SceneManager::Stats SceneManager::GetStats() {
    auto& w = W();
    Stats s;
    s.behaviours = w.behaviours.size();
    s.pendingStarts = w.pendingStart.size();
    s.timers = w.timers.size();
    for (Scene* sc : {w.active.get(), w.persistent.get()})
        if (sc)
            for (auto& r : sc->roots()) s.objects += CountObjects(r.get());
    return s;
}

Event<const std::string&>& SceneManager::SceneLoaded() { return W().sceneLoaded; }

// Compare for equality with a stored value; the size of the difference means little, as one
// operation can raise the counter several times.
uint64_t SceneManager::Generation() { return gGeneration; }

} // namespace tv
