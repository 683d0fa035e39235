#pragma once
#include "platform/scene/Ref.h"
#include "platform/scene/StaticEvent.h"

#include <functional>
#include <utility>

namespace sawfly {

// One handler on a StaticEvent, held for an owner: the handler runs only while the owner is
// alive, and leaves the event when Reset is called, when it is subscribed anew or when this
// goes away. A component keeps one as a member and resets it when it is disabled.
template <class... Args> class EventSubscription {
  public:
    EventSubscription() = default;
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;
    ~EventSubscription() { Reset(); }

    // Calls handler(owner, args...) on each Invoke while owner lives.
    template <class T, class F> void Subscribe(StaticEvent<Args...>& event, T* owner, F handler) {
        Reset();
        event_ = &event;
        event.Add(this, [self = Ref<T>(owner), handler = std::move(handler)](Args... args) {
            if (T* live = self.Get())
                handler(*live, args...);
        });
    }
    void Reset() {
        if (event_)
            event_->Remove(this);
        event_ = nullptr;
    }
    bool Subscribed() const { return event_ != nullptr; }

  private:
    StaticEvent<Args...>* event_ = nullptr;
};

} // namespace sawfly
