/*
 * Runs coroutines for components from one global list. StartRoutineFor adds an entry and runs it
 * to its first wait; each later pass resumes the entries whose wait is over. The list owns the
 * coroutine frames, and stopping only marks an entry, so that a routine can stop itself while
 * running; the end of a pass destroys marked frames.
 */
#include "engine/core/Routine.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <vector>

namespace tv {
namespace {
struct Entry {
    int id;
    Ref<Component> owner;
    // Used to compare addresses and to set gCurrentOwner, while owner tells whether the component
    // still exists.
    const Component* ownerRaw;
    Routine::Handle h;
    bool dead = false;
};
std::vector<Entry>& Entries() {
    static std::vector<Entry> e;
    return e;
}
int gNextId = 0;
const Component* gCurrentOwner = nullptr;

bool Ready(Routine::promise_type& p, bool fixedPhase) {
    // Child waits skip this check and may end in either phase, even in the frame they began.
    if (p.wait != Routine::WaitKind::Child && Time::frameCount <= p.suspendFrame) return false;
    switch (p.wait) {
    case Routine::WaitKind::Frame: return !fixedPhase;
    case Routine::WaitKind::ScaledSeconds: return !fixedPhase && Time::time + 1e-6f >= p.until;
    case Routine::WaitKind::RealSeconds: return !fixedPhase && Time::unscaledTime + 1e-6f >= p.until;
    case Routine::WaitKind::FixedStep: return fixedPhase;
    case Routine::WaitKind::Until: return !fixedPhase && (!p.predicate || p.predicate());
    case Routine::WaitKind::Child: return !p.childDone || *p.childDone;
    }
    return true;
}

void Resume(Entry& e) {
    const Component* prev = gCurrentOwner;
    // Resumes nest when a routine starts another, so the previous owner is put back afterwards.
    gCurrentOwner = e.ownerRaw;
    e.h.resume();
    gCurrentOwner = prev;
    if (e.h.done()) e.dead = true;
}

void Run(bool fixedPhase) {
    auto& list = Entries();
    // Routines started during this pass are not visited until the next one.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        if (list[i].dead) continue;
        Component* owner = list[i].owner.get();
        if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
            list[i].dead = true;
            continue;
        }
        if (!Ready(list[i].h.promise(), fixedPhase)) continue;
        // Growth can reallocate the list, so no reference into it may be held across the resume.
        Entry e = list[i]; // the list may grow while resuming
        Resume(e);
        // Keeps a mark that Stop set on the list entry while the copy was running.
        list[i].dead = list[i].dead || e.dead;
    }
    for (auto& e : list)
        if (e.dead && e.h) {
            e.h.destroy();
            e.h = nullptr;
        }
    std::erase_if(list, [](const Entry& e) { return e.dead; });
}
} // namespace

namespace detail {
float NowScaled() { return Time::time; }
float NowReal() { return Time::unscaledTime; }
int64_t NowFrame() { return Time::frameCount; }

int StartRoutineFor(Component* owner, Routine::Handle h) {
    const int id = ++gNextId;
    Entries().push_back({id, Ref<Component>(owner), owner, h});
    // Runs at once up to its first wait.
    Entry e = Entries().back();
    Resume(e);
    if (e.dead) {
        // Looked up by id, because nested starts may have added entries behind this one.
        for (auto& x : Entries())
            if (x.id == id) x.dead = true;
    }
    return id;
}
} // namespace detail

bool Routine::ChildAwaiter::await_suspend(Routine::Handle parent) {
    // Taken before the child's handle is released; the shared flag outlives the child's frame.
    auto flag = child.mHandle.promise().doneFlag;
    Component* owner = const_cast<Component*>(gCurrentOwner);
    if (!owner) {
        // Not run by the scheduler: drive the child to completion is impossible; just drop it.
        return false;
    }
    detail::StartRoutineFor(owner, child.Release());
    // A child that finished without waiting lets the parent continue at once.
    if (*flag) return false;
    parent.promise().wait = WaitKind::Child;
    parent.promise().childDone = flag;
    return true;
}

void RoutineScheduler::RunFrame() { Run(false); }
void RoutineScheduler::RunFixedStep() { Run(true); }

void RoutineScheduler::Stop(int id) {
    for (auto& e : Entries())
        if (e.id == id) e.dead = true;
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    for (auto& e : Entries())
        if (e.ownerRaw == owner) e.dead = true;
}

void RoutineScheduler::Clear() {
    for (auto& e : Entries())
        if (e.h) e.h.destroy();
    Entries().clear();
}

// Leaves out entries already marked dead but not yet removed.
size_t RoutineScheduler::Count() {
    size_t n = 0;
    for (auto& e : Entries()) n += e.dead ? 0 : 1;
    return n;
}

} // namespace tv
