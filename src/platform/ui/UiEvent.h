#pragma once
#include "platform/scene/StaticEvent.h"

#include <functional>

namespace sawfly {

// Listeners of a widget event (a click, a value change). Listeners added with an owner are
// removed by that owner (and tag); anonymous ones only all at once. Called in the order added.
template <class... Args> class UiEvent {
  public:
    void AddListener(std::function<void(Args...)> fn) { event_.Add(nullptr, std::move(fn)); }
    void AddListener(const void* owner, std::function<void(Args...)> fn, const void* tag = nullptr) {
        event_.Add(owner, std::move(fn), tag);
    }
    void RemoveListener(const void* owner, const void* tag = nullptr) { event_.Remove(owner, tag); }
    void RemoveAllListeners() { event_.Clear(); }
    void Invoke(Args... args) { event_.Invoke(args...); }
    size_t listenerCount() const { return event_.Count(); }

  private:
    StaticEvent<Args...> event_;
};

} // namespace sawfly
