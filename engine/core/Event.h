/*
 * Keeps handlers in the order they were added and calls them in turn, identified by the number Add
 * returned.
 */
#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace tv {

// Multicast event. Handlers added while raising are called from the next raise on.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    int Add(Handler h) {
        mHandlers.push_back({++mNext, std::move(h)});
        return mNext;
    }
    // Only empties the entry, so positions stay put during a raise; the next completed raise
    // erases it.
    void Remove(int id) {
        for (auto& e : mHandlers)
            if (e.id == id) e.fn = nullptr;
    }
    void Clear() { mHandlers.clear(); }
    void operator()(Args... args) {
        const size_t n = mHandlers.size();
        for (size_t i = 0; i < n && i < mHandlers.size(); ++i)
            if (mHandlers[i].fn) {
                // The copy keeps the function alive if the handler removes itself or clears the
                // event.
                auto fn = mHandlers[i].fn;
                fn(args...);
            }
        std::erase_if(mHandlers, [](const Entry& e) { return !e.fn; });
    }
    size_t Count() const {
        size_t c = 0;
        for (auto& e : mHandlers) c += e.fn ? 1 : 0;
        return c;
    }

private:
    struct Entry {
        int id;
        Handler fn;
    };
    std::vector<Entry> mHandlers;
    int mNext = 0;
};

} // namespace tv
