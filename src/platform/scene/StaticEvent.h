#pragma once
#include "platform/run/RunState.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace sawfly {

// A multicast event. Handlers are added and removed by identity (an owner pointer and an
// optional tag) and called in the order added. Adding or removing during a call is safe:
// a handler added during a call waits for the next one; a removed one is not called again.
template <class... Args> class StaticEvent {
  public:
    struct Key {
        const void* owner = nullptr;
        const void* tag = nullptr;
        bool operator==(const Key&) const = default;
    };

    void Add(const void* owner, std::function<void(Args...)> fn, const void* tag = nullptr) {
        handlers_.push_back(
            {Key{owner, tag}, std::make_shared<std::function<void(Args...)>>(std::move(fn)), true});
    }
    // Removes the most recently added handler with this identity.
    void Remove(const void* owner, const void* tag = nullptr) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it)
            if (it->alive && it->key == Key{owner, tag}) {
                it->alive = false;
                break;
            }
        Compact();
    }
    void Invoke(Args... args) {
        ++depth_;
        size_t n = handlers_.size();
        for (size_t i = 0; i < n; ++i) {
            if (!handlers_[i].alive)
                continue;
            auto fn = handlers_[i].fn; // keeps the callable alive if it is removed meanwhile
            (*fn)(args...);
        }
        --depth_;
        Compact();
    }
    size_t Count() const {
        return static_cast<size_t>(
            std::count_if(handlers_.begin(), handlers_.end(), [](auto& h) { return h.alive; }));
    }
    void Clear() {
        for (auto& h : handlers_)
            h.alive = false;
        Compact();
    }

  private:
    struct Entry {
        Key key;
        std::shared_ptr<std::function<void(Args...)>> fn;
        bool alive;
    };
    void Compact() {
        if (depth_ > 0)
            return;
        handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [](auto& h) { return !h.alive; }),
                        handlers_.end());
    }
    std::vector<Entry> handlers_;
    int depth_ = 0;
};

// The event of the run named by `Tag` (any type of the caller's own): a class's static
// event that each world hears on its own, made on first use and freed with the world.
template <class Tag, class... Args> StaticEvent<Args...>& RunEvent() {
    struct Holder {
        StaticEvent<Args...> event;
    };
    return RunLocal<Holder>().event;
}

} // namespace sawfly
