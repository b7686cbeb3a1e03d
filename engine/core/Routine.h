#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace tv {

class Component;

// A routine is a C++20 coroutine run by the frame loop on behalf of a component; it dies with
// its component (or when the component's object is deactivated).
//   Routine Blink() { for (;;) { co_await WaitSeconds{0.5f}; ... } }
//   StartRoutine(Blink());
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { Frame, ScaledSeconds, RealSeconds, FixedStep, Until, Child };

    struct promise_type {
        WaitKind wait = WaitKind::Frame;
        float until = 0.0f;              // time point for the seconds waits
        std::function<bool()> predicate; // for Until
        std::shared_ptr<bool> childDone; // for Child
        int64_t suspendFrame = -1;       // a wait never ends in the frame it began
        std::shared_ptr<bool> doneFlag = std::make_shared<bool>(false);

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            *doneFlag = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : mHandle(h) {}
    Routine(Routine&& o) noexcept : mHandle(o.mHandle) { o.mHandle = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            mHandle = o.mHandle;
            o.mHandle = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { Destroy(); }

    Handle Release() {
        auto h = mHandle;
        mHandle = nullptr;
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(mHandle); }

    // co_await on a routine runs it as a child and resumes when it ends.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    void Destroy() {
        if (mHandle) mHandle.destroy();
        mHandle = nullptr;
    }
    Handle mHandle;
};

namespace detail {
float NowScaled();
float NowReal();
int64_t NowFrame();
// Starts a routine owned by a component; returns its id.
int StartRoutineFor(Component* owner, Routine::Handle h);
} // namespace detail

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::WaitKind::Frame;
        h.promise().suspendFrame = detail::NowFrame();
    }
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::WaitKind::ScaledSeconds;
        h.promise().until = detail::NowScaled() + seconds;
        h.promise().suspendFrame = detail::NowFrame();
    }
    void await_resume() const noexcept {}
};

struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::WaitKind::RealSeconds;
        h.promise().until = detail::NowReal() + seconds;
        h.promise().suspendFrame = detail::NowFrame();
    }
    void await_resume() const noexcept {}
};

struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::WaitKind::FixedStep;
        h.promise().suspendFrame = detail::NowFrame();
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = Routine::WaitKind::Until;
        h.promise().predicate = predicate;
        h.promise().suspendFrame = detail::NowFrame();
    }
    void await_resume() const noexcept {}
};

struct Routine::ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(Routine::Handle parent);
    void await_resume() const noexcept {}
};

inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this)}; }

// The frame loop's side.
class RoutineScheduler {
public:
    static void RunFrame();     // resumes frame and time waits
    static void RunFixedStep(); // resumes fixed-step waits
    static void Stop(int id);
    static void StopAllOf(const Component* owner);
    static void Clear();
    static size_t Count();
};

} // namespace tv
