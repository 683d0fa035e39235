/*
 * Implements the tween handle, which holds no state of its own: each call looks the state up again
 * through the manager's handle, the slot and the generation. When the manager is gone or the tween
 * is no longer active, setters do nothing and queries give false or 0, so a handle may be kept
 * after its tween ends. Setters return the handle for chaining. Those that affect how a tween
 * begins are ignored once it has started.
 */
#include "platform/tween/Tween.h"

#include "platform/tween/TweenManager.h"

#include <algorithm>

namespace sawfly {

TweenManager* Tween::Manager() const {
    // The cast gives null both for a handle that resolves to nothing and for an object of another
    // type.
    return dynamic_cast<TweenManager*>(HandleTable::Get().Resolve(managerHandle_));
}

TweenState* Tween::State() const {
    TweenManager* m = Manager();
    if (!m)
        return nullptr;
    TweenState* s = m->Find(slot_, generation_);
    // An inactive state counts as gone, so callers need to test only for null.
    return s && s->active ? s : nullptr;
}

Tween Tween::SetEase(Ease ease, float overshoot, float period) const {
    if (TweenState* s = State()) {
        // Not tied to the start, unlike delay and relative: the curve can be changed while the
        // tween plays.
        s->ease = ease;
        s->overshoot = overshoot;
        s->period = period;
    }
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    if (TweenState* s = State()) {
        // Any negative count is stored as -1 and 0 becomes 1, so -5 gives -1, 0 gives 1 and 3
        // stays 3.
        s->loops = loops < 0 ? -1 : std::max(1, loops);
        s->loopType = type;
    }
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    // A negative delay is stored as 0.
    if (TweenState* s = State())
        if (!s->started)
            s->delay = std::max(0.f, seconds);
    return *this;
}

Tween Tween::SetRelative(bool relative) const {
    if (TweenState* s = State())
        if (!s->started)
            s->relative = relative;
    return *this;
}

Tween Tween::From(bool relative) const {
    if (TweenState* s = State())
        if (!s->started)
            Manager()->ApplyFrom(*this, relative);
    return *this;
}

Tween Tween::SetTarget(const TweenTarget& target) const {
    if (TweenState* s = State()) {
        // Handle and key are replaced together, so the key always belongs to the current target.
        s->target = target.handle;
        s->key = target.key;
    }
    return *this;
}

Tween Tween::SetLookAt(float lookAhead) const {
    // Works only on a tween that already has its extra part; on others the call is ignored. Values
    // are limited to 0..1, so 1.5 is stored as 1.
    if (TweenState* s = State())
        if (s->extra)
            s->extra->lookAhead = std::clamp(lookAhead, 0.f, 1.f);
    return *this;
}

Tween Tween::SetOptions(bool closed, AxisLock lockPosition, AxisLock lockRotation) const {
    if (TweenState* s = State())
        if (s->extra) {
            // Whether the path is closed is fixed at the start, while the axis locks may change
            // during play.
            if (!s->started)
                s->extra->closed = closed;
            s->extra->lockPosition = lockPosition;
            s->extra->lockRotation = lockRotation;
        }
    return *this;
}

Tween Tween::OnComplete(std::function<void()> fn) const {
    // Replaces an earlier callback instead of adding to it, as do the two setters below.
    if (TweenState* s = State())
        s->Extra().onComplete = std::move(fn);
    return *this;
}

Tween Tween::OnStepComplete(std::function<void()> fn) const {
    if (TweenState* s = State())
        s->Extra().onStepComplete = std::move(fn);
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> fn) const {
    if (TweenState* s = State())
        s->Extra().onUpdate = std::move(fn);
    return *this;
}

void Tween::Pause() const {
    // Leaves the tween active with its elapsed time untouched, so Play can carry on from there.
    if (TweenState* s = State())
        s->playing = false;
}

void Tween::Play() const {
    if (TweenState* s = State())
        s->playing = true;
}

void Tween::Kill(bool complete) const {
    // A non-null state also proves that the manager exists, so its pointer needs no check of its
    // own.
    if (State())
        Manager()->Kill(*this, complete);
}

bool Tween::IsActive() const {
    return State() != nullptr;
}

bool Tween::IsPlaying() const {
    TweenState* s = State();
    return s && s->playing;
}

float Tween::Duration() const {
    TweenState* s = State();
    // A result of 0 can also mean that the tween is gone; IsActive tells the two apart.
    return s ? s->duration : 0.f;
}

float Tween::Elapsed() const {
    TweenState* s = State();
    return s ? s->elapsed : 0.f;
}

int Tween::CompletedLoops() const {
    TweenState* s = State();
    return s ? s->completedLoops : 0;
}

} // namespace sawfly
