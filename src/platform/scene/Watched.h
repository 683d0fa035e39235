#pragma once
#include <atomic>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace sawfly {

// A plain setting that reads like its value and moves one process-wide count whenever an
// assignment changes it (bit for bit, so -0 after 0 counts), so that a cache built from many
// such settings can tell at a glance that none of them changed: equal counts mean no change
// since. The value is read-only except by assignment, so that no part of it can change unseen.
class WatchedSettings {
  public:
    static std::uint64_t edits() { return count_.load(std::memory_order_relaxed); }
    static void Edited() { count_.fetch_add(1, std::memory_order_relaxed); }

  private:
    static inline std::atomic<std::uint64_t> count_{1};
};

template <class T> class Watched {
    static_assert(std::is_trivially_copyable_v<T>, "compared bit for bit");

  public:
    Watched() = default;
    Watched(const T& v) : value_(v) {} // NOLINT: reads like the plain field it stands for
    Watched(const Watched& o) : value_(o.value_) {}
    Watched& operator=(const T& v) {
        if (std::memcmp(&value_, &v, sizeof(T)) != 0) {
            value_ = v;
            WatchedSettings::Edited();
        }
        return *this;
    }
    Watched& operator=(const Watched& o) { return *this = o.value_; }

    operator const T&() const { return value_; } // NOLINT
    const T& get() const { return value_; }
    const T* operator->() const { return &value_; }

  private:
    T value_{};
};

} // namespace sawfly
