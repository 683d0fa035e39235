#pragma once
#include "platform/math/Math.h"
#include "platform/render/Material.h"
#include "platform/scene/Object.h"
#include "platform/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace sawfly {

class TweenManager;
struct TweenState;

// How a tween with several loops plays each one after the first.
enum class LoopType : std::uint8_t {
    Restart,     // from the start value again
    Yoyo,        // back and forth
    Incremental, // on from where the last loop ended, by the same change
};

// Axes of the position and rotation locks of a path tween; combine with |.
enum class AxisLock : std::uint8_t { None = 0, X = 1, Y = 2, Z = 4 };
constexpr AxisLock operator|(AxisLock a, AxisLock b) {
    return static_cast<AxisLock>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool HasAxis(AxisLock set, int axis) {
    return (static_cast<std::uint8_t>(set) >> axis) & 1;
}

// What a tween animates, for control by target: a transform, component or scene object,
// or a material.
struct TweenTarget {
    Handle handle;
    const void* key = nullptr;
    TweenTarget(const Object& o) : handle(o.GetHandle()) {}
    TweenTarget(const Object* o) : handle(o ? o->GetHandle() : Handle{}) {}
    TweenTarget(const MaterialPtr& m) : key(m.get()) {}
    TweenTarget(const Material& m) : key(&m) {}
};

// A handle to a running tween. Settings return the handle, so they chain:
//   Tween t = Tweens::Move(tr, to, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
// Settings that decide the start (relative, From, path options) take effect when set before
// the tween's first update. A handle of a finished or killed tween does nothing.
class Tween {
  public:
    Tween() = default;

    // `overshoot` is the back curves' overshoot or the elastic curves' amplitude, `period`
    // the elastic period; 0 keeps each curve's usual value.
    Tween SetEase(Ease ease, float overshoot = 0, float period = 0) const;
    // Number of plays (1 plays once); -1 loops for ever.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    Tween SetDelay(float seconds) const;
    // The end value is an offset from the start value.
    Tween SetRelative(bool relative = true) const;
    // Plays from the given value to the current one; jumps to the given value at once.
    // Not for paths.
    Tween From(bool relative = false) const;
    // The target used for control by target; a destroyed scene target ends the tween.
    Tween SetTarget(const TweenTarget& target) const;
    // Path tweens: face along the path, looking `lookAhead` (fraction of the path) ahead.
    Tween SetLookAt(float lookAhead) const;
    // Path tweens: close the path back to its start; keep locked position axes where they
    // are and locked rotation axes at their current angles.
    Tween SetOptions(bool closed, AxisLock lockPosition = AxisLock::None,
                     AxisLock lockRotation = AxisLock::None) const;

    // Once, after the last loop (never for infinite loops unless completed by a kill).
    Tween OnComplete(std::function<void()> fn) const;
    // After each loop.
    Tween OnStepComplete(std::function<void()> fn) const;
    // After every update that moved the target.
    Tween OnUpdate(std::function<void()> fn) const;

    void Pause() const;
    void Play() const;
    // Stops the tween. With `complete`, first jumps to the end value and calls the completion.
    void Kill(bool complete = false) const;
    void Complete() const { Kill(true); }

    bool IsActive() const;
    bool IsPlaying() const;
    float Duration() const;
    // Seconds played in the current loop.
    float Elapsed() const;
    int CompletedLoops() const;

    bool operator==(const Tween& o) const {
        return serial_ == o.serial_ && slot_ == o.slot_ && generation_ == o.generation_;
    }

  private:
    friend class TweenManager;
    TweenState* State() const;
    TweenManager* Manager() const;

    Handle managerHandle_; // reads as empty once the manager is gone
    std::uint64_t serial_ = 0;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace sawfly
