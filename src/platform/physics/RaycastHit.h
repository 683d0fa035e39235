#pragma once
#include "platform/math/Math.h"

namespace sawfly {

class Collider;
class GameObject;
class Rigidbody;

// One hit of a ray cast. The pointers are valid for the frame of the cast.
struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr; // the collider's object
    Rigidbody* rigidbody = nullptr;   // the collider's body, if any
    Vec3 point{0};
    Vec3 normal{0}; // unit surface normal at the point, facing the ray
    float distance = 0;
};

} // namespace sawfly
