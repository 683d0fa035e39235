#pragma once
// Copies of live objects, at run time and while authoring. The copy goes through the same
// stored fields as saving and loading: each component of the copy gets the original's
// stored fields. References inside the copied tree point at the copies; references to
// other objects stay as they are. The copy's root is named "Name(Clone)"; it keeps the
// original's active state. Creation and enable hooks of the copy run before these return.
#include "platform/math/Math.h"

#include <type_traits>

namespace sawfly {

class Component;
class GameObject;
class Transform;

// Under `parent`, the copy keeps the original's local pose; with no parent it goes to the
// active scene at the original's world position and rotation.
GameObject* Instantiate(GameObject& original, Transform* parent = nullptr);
// Places the copy's root at a world position and rotation.
GameObject* Instantiate(GameObject& original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);

// Copies the component's object and returns the copy's matching component.
Component* InstantiateComponent(Component& original, Transform* parent, const Vec3* position,
                                const Quat* rotation);
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(T& original, Transform* parent = nullptr) {
    return static_cast<T*>(InstantiateComponent(original, parent, nullptr, nullptr));
}
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(T& original, const Vec3& position,
                                                        const Quat& rotation, Transform* parent = nullptr) {
    return static_cast<T*>(InstantiateComponent(original, parent, &position, &rotation));
}

} // namespace sawfly
