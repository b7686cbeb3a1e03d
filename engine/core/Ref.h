#pragma once
#include <memory>

namespace tv {

// Lifetime token carried by every scene object and component. A Ref reads empty once the
// token's owner is destroyed (or its scene unloaded).
class Tracked {
public:
    Tracked() : mAlive(std::make_shared<char>(0)) {}
    Tracked(const Tracked&) : mAlive(std::make_shared<char>(0)) {}
    Tracked& operator=(const Tracked&) { return *this; }
    virtual ~Tracked() = default;
    const std::shared_ptr<char>& AliveToken() const { return mAlive; }

protected:
    // Called by the owner when it is destroyed, before memory goes away.
    void KillToken() { mAlive.reset(); }

private:
    std::shared_ptr<char> mAlive;
};

// A weak handle to a scene object or component.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    template <class U>
    Ref(const Ref<U>& o) : mPtr(o.GetUnchecked()), mToken(o.Token()) {}

    void Reset(T* p = nullptr) {
        mPtr = p;
        if (p) mToken = static_cast<const Tracked*>(p)->AliveToken();
        else mToken.reset();
    }
    T* get() const { return (mPtr && !mToken.expired()) ? mPtr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    Ref& operator=(T* p) {
        Reset(p);
        return *this;
    }

    T* GetUnchecked() const { return mPtr; }
    const std::weak_ptr<char>& Token() const { return mToken; }

private:
    T* mPtr = nullptr;
    std::weak_ptr<char> mToken;
};

} // namespace tv
