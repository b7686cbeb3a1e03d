#pragma once
#include "engine/anim/Easing.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"

#include <functional>
#include <memory>

namespace tv {

// A handle to a running tween; reads inactive once the tween has completed or been killed.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(int id) : mId(id) {}
    int id() const { return mId; }
    bool IsActive() const;
    // Chained settings; they do nothing on an inactive handle.
    TweenHandle& OnComplete(std::function<void()> fn);
    TweenHandle& SetEase(Ease e);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetUnscaled(bool unscaled = true);
    // Ends the tween; with complete the target jumps to its end value and onComplete runs.
    void Kill(bool complete = false);

private:
    int mId = 0;
};

// Value tweens with easing. Each tween may belong to a component and dies with it. The start value
// is read when the tween starts (after its delay). Driven by Tween::Update, once a frame.
class Tween {
public:
    template <class T>
    static TweenHandle To(Component* owner, std::function<T()> getter, std::function<void(T)> setter, T target,
                          float duration, Ease ease = Ease::Linear) {
        auto start = std::make_shared<T>();
        return Add(
            owner, duration, ease, [getter, start] { *start = getter(); },
            [setter, start, target](float e) { setter(Mix(*start, target, e)); });
    }
    // Tweens a float the owner keeps (the owner must outlive the float, as its own fields do).
    static TweenHandle To(Component* owner, float* value, float target, float duration, Ease ease = Ease::Linear);
    // Turns the owner's local rotation to Euler angles (degrees) by the shorter way.
    static TweenHandle LocalRotate(Component* owner, const Vec3& targetEuler, float duration, Ease ease = Ease::Linear);
    // Calls fn after a delay (scaled time unless the handle says otherwise).
    static TweenHandle Delay(Component* owner, float seconds, std::function<void()> fn);

    // Kills every tween of the owner; returns how many.
    static int Kill(const Component* owner, bool complete = false);
    static void KillAll();
    static int ActiveCount();
    static void Update(float dt, float unscaledDt);

    static float Mix(float a, float b, float t) { return a + (b - a) * t; }
    static Vec2 Mix(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }
    static Vec3 Mix(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
    static Vec4 Mix(const Vec4& a, const Vec4& b, float t) { return a + (b - a) * t; }
    static Color Mix(const Color& a, const Color& b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }

private:
    static TweenHandle Add(Component* owner, float duration, Ease ease, std::function<void()> begin,
                           std::function<void(float)> apply);
};

} // namespace tv
