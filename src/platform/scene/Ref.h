/*
 * Stores only a Handle and looks the target up in this thread's HandleTable on each access, so a
 * Ref neither owns its target nor keeps it alive.
 */
#pragma once
#include "platform/scene/Object.h"

#include <type_traits>

namespace sawfly {

// Weak reference to a scene object, transform or component (or an interface one carries).
// Reads as empty once the target is destroyed.
template <class T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Set(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>> Ref(const Ref<U>& other) {
        Set(other.Get());
    }

    T* Get() const {
        Object* o = HandleTable::Get().Resolve(handle_);
        if (!o)
            return nullptr;
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<T*>(o);
        else
            return dynamic_cast<T*>(o);
    }
    T* operator->() const { return Get(); }
    // Unlike Get, this needs a live target; check the Ref first.
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // Compares what the two resolve to now, so Refs to two different destroyed objects are equal,
    // as both read as null.
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

    void Set(T* target) {
        if (!target) {
            handle_ = {};
            return;
        }
        // An interface need not derive from Object, so its handle is found by a cast across the
        // object, whose class must derive from Object.
        if constexpr (std::is_base_of_v<Object, T>)
            handle_ = static_cast<const Object*>(target)->GetHandle();
        else
            handle_ = dynamic_cast<const Object*>(target)->GetHandle();
    }
    void Reset() { handle_ = {}; }
    Handle GetHandle() const { return handle_; }
    // Not checked against T: when T derives from Object, Get uses a static_cast, so the handle
    // must belong to a T.
    void SetHandle(Handle h) { handle_ = h; }

  private:
    Handle handle_;
};

} // namespace sawfly
