/*
 * Passes a component's requests on: its transform and world are reached through the owning object,
 * and the world keeps its routines and delayed calls, the routines filed under this component's
 * handle index.
 */
#include "platform/scene/Component.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace sawfly {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}
World& Component::world() const {
    return owner_->world();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on)
        return;
    enabled_ = on;
    // Before GameObject::Attach sets the owner, only the flag changes.
    if (owner_ && !dead_)
        owner_->world().OnEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !dead_ && owner_ && owner_->activeInHierarchy();
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    // A refused routine is dropped, and the caller gets an empty handle.
    if (dead_ || !owner_->activeInHierarchy())
        return {};
    return world().routines().Start(GetHandle().index, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle h) {
    world().routines().Stop(h);
}
void Component::StopAllCoroutines() {
    world().routines().StopAllOf(GetHandle().index);
}

void Component::Invoke(std::string name, float delay, std::function<void()> call) {
    world().Invoke(this, std::move(name), delay, std::move(call));
}
void Component::CancelInvoke() {
    world().CancelInvoke(this);
}
// An empty name cancels nothing here, though DelayedCalls::Cancel takes one to mean every call of
// the owner.
void Component::CancelInvoke(std::string_view name) {
    if (!name.empty())
        world().CancelInvoke(this, name);
}
bool Component::IsInvoking(std::string_view name) const {
    return world().IsInvoking(this, name);
}

} // namespace sawfly
