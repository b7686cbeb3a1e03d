/*
 * Keeps the tweens in one shared list and advances them on each Update. Handles carry only an id,
 * and operations look the record up by it, so a handle to an ended tween has no effect. Ending a
 * tween normally just marks its record dead, and Update erases dead records after its loop.
 * Callbacks may start or kill tweens, which can move the records, so code here looks a record up
 * again after a callback instead of keeping its pointer.
 */
#include "engine/anim/Tween.h"

#include <algorithm>
#include <vector>

namespace tv {
namespace {

// owner tells whether the component still exists, while ownerRaw is only compared by address.
// hasOwner separates a tween that never had an owner from one whose owner is gone. delay counts
// down and elapsed counts up once it has run out.
struct TweenData {
    int id = 0;
    Ref<Component> owner;
    const Component* ownerRaw = nullptr;
    bool hasOwner = false;
    float duration = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;
    Ease ease = Ease::Linear;
    bool unscaled = false;
    bool started = false;
    bool dead = false;
    std::function<void()> begin;
    std::function<void(float)> apply;
    std::function<void()> onComplete;
};

struct TweenWorld {
    std::vector<TweenData> tweens;
    // Incremented before use, so ids start at 1 and the 0 of a default handle matches nothing.
    int nextId = 0;
};

TweenWorld& TW() {
    static TweenWorld w;
    return w;
}

// The pointer holds only until the list changes. Dead records count as absent even before they are
// erased.
TweenData* FindTween(int id) {
    if (id <= 0) return nullptr;
    for (auto& t : TW().tweens)
        if (t.id == id && !t.dead) return &t;
    return nullptr;
}

bool OwnerGone(const TweenData& t) { return t.hasOwner && !t.owner; }

// Runs the end of a tween: final value, then its completion callback. Marks it dead first so a
// callback that kills or starts tweens sees a consistent list.
void Finish(int id) {
    TweenData* t = FindTween(id);
    if (!t) return;
    // A tween completed during its delay has not read its start value yet; apply needs it, so
    // begin runs first.
    if (!t->started) {
        t->started = true;
        if (t->begin) t->begin();
    }
    t = FindTween(id);
    if (!t) return;
    t->dead = true;
    // Copied out because a callback that starts a tween can reallocate the list and destroy the
    // function while it runs.
    auto apply = t->apply;
    auto done = t->onComplete;
    const Ease ease = t->ease;
    if (apply) apply(Easing::Evaluate(ease, 1.0f));
    if (done) done();
}

} // namespace

bool TweenHandle::IsActive() const {
    TweenData* t = FindTween(mId);
    return t && !OwnerGone(*t);
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (TweenData* t = FindTween(mId)) t->onComplete = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease e) {
    if (TweenData* t = FindTween(mId)) t->ease = e;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // Also works on a tween that is already running: Update holds it until the delay is over, then
    // goes on from the same elapsed time.
    if (TweenData* t = FindTween(mId)) t->delay = std::max(0.0f, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    if (TweenData* t = FindTween(mId)) t->unscaled = unscaled;
    return *this;
}

void TweenHandle::Kill(bool complete) {
    TweenData* t = FindTween(mId);
    if (!t) return;
    // With its owner gone, a tween is dropped without its final value or its completion callback.
    if (complete && !OwnerGone(*t)) Finish(mId);
    else t->dead = true;
}

// Runs no callback itself; the first comes from a later Update or a completing Kill, which leaves
// the caller time to chain settings. A negative duration becomes 0, so the tween ends on its first
// step after the delay.
TweenHandle Tween::Add(Component* owner, float duration, Ease ease, std::function<void()> begin,
                       std::function<void(float)> apply) {
    TweenData t;
    t.id = ++TW().nextId;
    t.owner.Reset(owner);
    t.ownerRaw = owner;
    t.hasOwner = owner != nullptr;
    t.duration = std::max(0.0f, duration);
    t.ease = ease;
    t.begin = std::move(begin);
    t.apply = std::move(apply);
    TW().tweens.push_back(std::move(t));
    return TweenHandle(TW().nextId);
}

TweenHandle Tween::To(Component* owner, float* value, float target, float duration, Ease ease) {
    if (!value) return {};
    return To<float>(owner, [value] { return *value; }, [value](float v) { *value = v; }, target, duration, ease);
}

TweenHandle Tween::LocalRotate(Component* owner, const Vec3& targetEuler, float duration, Ease ease) {
    if (!owner || !owner->gameObject()) return {};
    Ref<Component> ref(owner);
    // Shared by the two lambdas: begin writes the rotation and apply reads it, also from copies of
    // the functions.
    auto start = std::make_shared<Quat>();
    const Quat target = math::Euler(targetEuler);
    return Add(
        owner, duration, ease,
        [ref, start] {
            if (Component* c = ref.get()) *start = c->transform().localRotation;
        },
        [ref, start, target](float e) {
            Component* c = ref.get();
            if (!c) return;
            Quat to = target;
            // q and -q are the same rotation; a negative dot product means the target lies on the
            // long way round, so its sign is flipped.
            if (glm::dot(*start, to) < 0.0f) to = -to;
            c->transform().localRotation = glm::normalize(glm::slerp(*start, to, e));
        });
}

TweenHandle Tween::Delay(Component* owner, float seconds, std::function<void()> fn) {
    // A tween of zero length with nothing to apply: its completion is the timer. Even with 0
    // seconds, fn waits for the next Update.
    TweenHandle h = Add(owner, 0.0f, Ease::Linear, nullptr, nullptr);
    h.SetDelay(seconds).OnComplete(std::move(fn));
    return h;
}

int Tween::Kill(const Component* owner, bool complete) {
    if (!owner) return 0;
    // Ids are collected first because completing a tween runs callbacks that may change the list.
    std::vector<int> ids;
    for (auto& t : TW().tweens)
        if (!t.dead && t.hasOwner && t.ownerRaw == owner) ids.push_back(t.id);
    for (int id : ids) TweenHandle(id).Kill(complete);
    return static_cast<int>(ids.size());
}

void Tween::KillAll() {
    // Drops everything at once without callbacks. nextId goes on counting, so old handles cannot
    // match new tweens.
    TW().tweens.clear();
}

int Tween::ActiveCount() {
    int n = 0;
    for (auto& t : TW().tweens)
        if (!t.dead && !OwnerGone(t)) ++n;
    return n;
}

void Tween::Update(float dt, float unscaledDt) {
    auto& list = TW().tweens;
    // Tweens started by callbacks during this update begin with the next one.
    std::vector<int> ids;
    ids.reserve(list.size());
    for (auto& t : list)
        if (!t.dead) ids.push_back(t.id);
    for (int id : ids) {
        TweenData* t = FindTween(id);
        // A callback earlier in this update may have ended it.
        if (!t) continue;
        if (OwnerGone(*t)) {
            t->dead = true;
            continue;
        }
        float step = t->unscaled ? unscaledDt : dt;
        if (t->delay > 0.0f) {
            t->delay -= step;
            if (t->delay > 0.0f) continue;
            // The time left over after the delay goes into the tween: a delay of 0.1 and a step of
            // 0.25 leave 0.15.
            step = -t->delay;
            t->delay = 0.0f;
        }
        if (!t->started) {
            t->started = true;
            if (t->begin) t->begin();
            t = FindTween(id);
            if (!t) continue;
        }
        t->elapsed += step;
        // A duration of 0 always ends here, so the division below never sees it. Finish applies
        // the exact end value, whatever the overshoot.
        if (t->elapsed >= t->duration) {
            Finish(id);
            continue;
        }
        const float e = Easing::Evaluate(t->ease, t->elapsed / t->duration);
        auto apply = t->apply;
        if (apply) apply(e);
    }
    std::erase_if(TW().tweens, [](const TweenData& t) { return t.dead; });
}

} // namespace tv
