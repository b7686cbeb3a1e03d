/*
 * Runs a controller's states on one object: each Step may take a transition, then advances time,
 * samples the clip and fires the events passed. Set-up is delayed: enabling, resetting or changing
 * the controller only raises mNeedsInit, and the next SetBool, Play or Step enters the default
 * state through EnsureInit. Event handlers run in the middle of a step and may change the state or
 * controller, or disable the animator, so the code holds shared pointers and checks again after
 * each call.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/Anim.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace tv {

void Animator::SetController(std::shared_ptr<AnimatorController> c) {
    controller = std::move(c);
    mNeedsInit = true;
    mWarnedNoController = false;
}

void Animator::Awake() { mNeedsInit = true; }

void Animator::OnEnable() {
    if (!keepStateOnDisable) mNeedsInit = true;
    AnimSystem::Track(this);
}

void Animator::OnDisable() { AnimSystem::Untrack(this); }

void Animator::ResetState() { mNeedsInit = true; }

// Puts all parameters back to their defaults, so values set before a reset are lost. Without a
// controller the flag stays up and set-up waits for one. A controller without states leaves mState
// at -1.
void Animator::EnsureInit() {
    if (!mNeedsInit || !controller) return;
    mNeedsInit = false;
    mParams.clear();
    for (auto& p : controller->parameters) mParams.push_back(p.defaultValue);
    mState = -1;
    if (!controller->states.empty())
        Enter(std::clamp(controller->defaultState, 0, static_cast<int>(controller->states.size()) - 1), 0.0f);
}

bool Animator::HasParameter(const std::string& name) const {
    return controller && controller->FindParameter(name) >= 0;
}

bool Animator::SetBool(const std::string& name, bool value) {
    if (!controller) {
        if (!mWarnedNoController) {
            mWarnedNoController = true;
            Log::Warning("Animator without a controller on " + (gameObject() ? gameObject()->Path() : std::string("?")));
        }
        return false;
    }
    // Must come before the write, or the pending set-up would later replace the value with the
    // default.
    EnsureInit();
    const int p = controller->FindParameter(name);
    if (p < 0 || p >= static_cast<int>(mParams.size())) {
        Log::Warning("Animator parameter '" + name + "' does not exist on " +
                     (gameObject() ? gameObject()->Path() : std::string("?")));
        return false;
    }
    mParams[p] = value;
    return true;
}

bool Animator::GetBool(const std::string& name) const {
    if (!controller) return false;
    const int p = controller->FindParameter(name);
    if (p < 0) return false;
    // This method is const and can't run the set-up, so until then it answers with the default the
    // set-up would store.
    if (mNeedsInit || p >= static_cast<int>(mParams.size())) return controller->parameters[p].defaultValue;
    return mParams[p];
}

bool Animator::Play(const std::string& state, float normalizedTime) {
    if (!controller) {
        Log::Warning("Animator without a controller cannot play " + state);
        return false;
    }
    EnsureInit();
    const int s = controller->FindState(state);
    if (s < 0) {
        Log::Warning("Animator state '" + state + "' does not exist on " +
                     (gameObject() ? gameObject()->Path() : std::string("?")));
        return false;
    }
    const AnimState& st = controller->states[s];
    const float len = st.clip ? st.clip->length : 0.0f;
    // Turns a fraction of the clip into seconds: 0.5 of a 2 second clip starts at 1. Nothing is
    // sampled here; the objects change on the next Step.
    Enter(s, std::max(0.0f, normalizedTime) * len);
    return true;
}

bool Animator::isInitialized() const { return controller && isActiveAndEnabled(); }

std::string Animator::CurrentState() const {
    if (!controller || mNeedsInit || mState < 0) {
        if (controller && !controller->states.empty()) return controller->states[controller->defaultState].name;
        return {};
    }
    return controller->states[mState].name;
}

bool Animator::IsInState(const std::string& state) const { return !state.empty() && CurrentState() == state; }

float Animator::ClipLength() const {
    if (!controller || mState < 0) return 0.0f;
    const auto& clip = controller->states[mState].clip;
    return clip ? clip->length : 0.0f;
}

// mTotal doesn't wrap with the loop, so a 2 second clip that has run for 5 gives 2.5. A state
// without a clip, or with one of zero length, counts as finished with 1.
float Animator::NormalizedTime() const {
    const float len = ClipLength();
    return len > 0.0f ? mTotal / len : 1.0f;
}

bool Animator::IsPlaying() const {
    if (!controller || mState < 0) return false;
    const AnimState& st = controller->states[mState];
    if (!st.clip) return false;
    // The loop flag of the state decides here, as it does in Step, not the one in the clip.
    return (st.loop && st.clip->length > 0.0f) || mTime < st.clip->length;
}

void Animator::Enter(int state, float time) {
    mState = state;
    mTime = time;
    mTotal = time;
    // Marks the first step of the state, so that an event exactly at the starting time still
    // fires.
    mFresh = true;
    const auto& clip = controller->states[state].clip;
    mBindings = clip ? clip->Bind(gameObject(), true) : std::vector<Ref<SceneObject>>{};
}

// The first transition in the controller's order whose conditions all hold wins. A negative `from`
// matches any state except the target itself, which would otherwise restart on each step.
int Animator::PickTransition() const {
    for (const AnimTransition& t : controller->transitions) {
        if (t.from < 0) {
            if (t.to == mState) continue;
        } else if (t.from != mState) {
            continue;
        }
        bool ok = true;
        for (const AnimCondition& c : t.conditions)
            if (c.param >= static_cast<int>(mParams.size()) || mParams[c.param] != c.value) ok = false;
        // A negative exit time means none is required. The small margin keeps a rounding error
        // from delaying the exit by a frame.
        if (ok && t.exitTime >= 0.0f && NormalizedTime() + 1e-5f < t.exitTime) ok = false;
        if (ok) return t.to;
    }
    return -1;
}

void Animator::Step(float dt) {
    if (!controller || controller->states.empty()) return;
    EnsureInit();
    if (mState < 0) return;
    // A handler may replace the controller during this step, while `st` and `clip` below still
    // refer into the old one.
    const std::shared_ptr<AnimatorController> hold = controller;
    const int next = PickTransition();
    if (next >= 0) Enter(next, 0.0f);

    const AnimState& st = controller->states[mState];
    const auto& clip = st.clip;
    // Clamped at zero, so a negative speed stops the clip instead of playing it backwards.
    const float advance = std::max(0.0f, dt * speed * st.speed);
    const bool fresh = mFresh;
    mFresh = false;
    const float prev = mTime;
    mTotal += advance;
    if (!clip) return;
    const float len = clip->length;
    const int state = mState;
    Ref<Animator> self(this);

    if (st.loop && len > 0.0f) {
        // Example for a 1 second loop: from 0.9 with an advance of 0.3, t is 1.2 and wraps to 0.2.
        // Events after 0.9 up to 1 fire first, then those from 0 to 0.2.
        float t = prev + advance;
        if (t < len) {
            mTime = t;
            clip->Sample(mBindings, mTime);
            FireEvents(prev, mTime, fresh);
            return;
        }
        // Wrapped: the end of this cycle, then the start of the next.
        t = std::fmod(t, len);
        mTime = t;
        clip->Sample(mBindings, mTime);
        FireEvents(prev, len, fresh);
        // The events at the end of the cycle may have changed the state, the controller or the
        // animator itself; the start of the next cycle then no longer applies.
        if (!self || controller != hold || mState != state || !isActiveAndEnabled()) return;
        FireEvents(0.0f, t, true);
        return;
    }
    mTime = std::min(prev + advance, len);
    clip->Sample(mBindings, mTime);
    // Once the clip stands at its end, time no longer grows and its last events don't fire again.
    if (mTime > prev || fresh) FireEvents(prev, mTime, fresh);
}

void Animator::FireEvents(float from, float to, bool includeFrom) {
    const auto& clip = controller->states[mState].clip;
    if (!clip) return;
    // Keep the clip alive and stop once an event changes the state or turns the animator off.
    const std::shared_ptr<AnimationClip> hold = clip;
    const int state = mState;
    const float enteredAt = mTotal;
    Ref<Animator> self(this);
    for (const AnimEvent& e : hold->events) {
        // The start is normally left out, because the previous step already covered it; an event
        // on the border of two steps fires once.
        const bool due = includeFrom ? (e.t >= from && e.t <= to) : (e.t > from && e.t <= to);
        if (!due) continue;
        CallEvent(e);
        // Comparing mTotal also catches a handler that plays the same state again, since Enter
        // rewrites it while mState stays equal.
        if (!self || !isActiveAndEnabled() || mState != state || mTotal != enteredAt || !controller) return;
    }
}

void Animator::CallEvent(const AnimEvent& e) {
    SceneObject* o = gameObject();
    if (!o) return;
    if (!e.type.empty()) {
        Types::CallHandler(o, e.type, e.handler, e.arg);
        return;
    }
    // Handlers may add or remove components, so the loop walks its own list of references and
    // skips those that have gone empty.
    std::vector<Ref<Component>> comps;
    for (auto& c : o->components()) comps.emplace_back(c.get());
    bool any = false;
    for (auto& r : comps) {
        Component* c = r.get();
        // For each type, only the component that GetComponentByType returns gets the call; a
        // second one of the same type is passed over.
        if (!c || o->GetComponentByType(c->TypeName()) != c) continue;
        const TypeInfo* info = Types::Find(c->TypeName());
        if (!info || !info->handlers.count(e.handler)) continue;
        any = true;
        Types::CallHandler(c, e.handler, e.arg);
    }
    if (!any) Log::Warning("Animation event " + e.handler + " has no receiver on " + o->Path());
}

} // namespace tv
