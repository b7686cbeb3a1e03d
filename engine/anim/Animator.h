#pragma once
#include "engine/anim/AnimatorController.h"
#include "engine/core/Types.h"

#include <memory>
#include <string>
#include <vector>

namespace tv {

// Plays a controller's states on its object. Steps come from AnimSystem::Update, after the
// frame's scene updates; a transition taken there starts its state in the same step.
// When the component is disabled (or its object deactivated) and `keepStateOnDisable` is false,
// the next enable starts over: parameters back to their defaults, the default state from time 0.
class Animator : public Component {
    TV_COMPONENT(Animator)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Field("controller", &Animator::controller);
        b.Field("speed", &Animator::speed);
        b.Field("unscaledTime", &Animator::unscaledTime);
        b.Field("keepStateOnDisable", &Animator::keepStateOnDisable);
    }

    std::shared_ptr<AnimatorController> controller;
    float speed = 1.0f;
    bool unscaledTime = false;
    bool keepStateOnDisable = false;

    void SetController(std::shared_ptr<AnimatorController> c);
    // False (and a warning) when there is no controller or no such parameter.
    bool SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    bool HasParameter(const std::string& name) const;
    // Jumps to a state now (no transition); false when there is no such state.
    bool Play(const std::string& state, float normalizedTime = 0.0f);

    // A controller, and the component is active and enabled.
    bool isInitialized() const;
    std::string CurrentState() const;
    bool IsInState(const std::string& state) const;
    // Time in the current state / its clip length; past 1 once a clip without loop has ended.
    float NormalizedTime() const;
    float StateTime() const { return mTime; }
    // The current state's clip is still running (a looping clip always is).
    bool IsPlaying() const;

    // One step of the state machine and the clip (AnimSystem).
    void Step(float dt);
    // Back to the default state and parameters, applied at the next step.
    void ResetState();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void EnsureInit();
    void Enter(int state, float time);
    int PickTransition() const;
    void FireEvents(float from, float to, bool includeFrom);
    void CallEvent(const AnimEvent& e);
    float ClipLength() const;

    std::vector<bool> mParams;
    int mState = -1;
    float mTime = 0.0f;      // seconds in the state, wrapped for loops
    float mTotal = 0.0f;     // seconds in the state, not wrapped
    bool mFresh = false;     // events at the state's start time are still due
    bool mNeedsInit = true;
    bool mWarnedNoController = false;
    std::vector<Ref<SceneObject>> mBindings;
};

} // namespace tv
