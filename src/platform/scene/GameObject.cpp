/*
 * Builds scene objects and tells the world of each real change to their active flag and of each
 * attached component.
 */
#include "platform/scene/GameObject.h"

#include "platform/scene/World.h"

namespace sawfly {

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(world), transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on || destroyed_)
        return;
    activeSelf_ = on;
    world_.OnActiveSelfChanged(this);
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Owner, listener count and list entry are all in place before the world hears of the
    // component.
    raw->owner_ = this;
    if (raw->DeclaredHooks() & kHookBecameInvisible)
        ++invisibleListeners_;
    components_.push_back(std::move(c));
    world_.OnComponentAttached(raw);
    return raw;
}

} // namespace sawfly
