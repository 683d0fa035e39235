#pragma once
// Shared by the physics sources only: Bullet conversions and the simulation state that
// colliders and bodies carry while they take part.
#include "platform/math/Math.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace sawfly {

class Collider;
class Rigidbody;

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Vec3& p, const Quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

// The user data of every Bullet collision object we make.
struct PhysicsProxy {
    Collider* collider = nullptr; // the one collider of a standalone object
    Rigidbody* body = nullptr;    // the body of a compound, or the body a standalone collider rides on
    std::uint32_t layers = 0;     // layer bits of the colliders inside
    std::uint32_t collidesWith = 0;
    bool trigger = false;
    bool dynamic = false; // a compound of a dynamic body
};

inline const PhysicsProxy* ProxyOf(const btCollisionObject* o) {
    return o ? static_cast<const PhysicsProxy*>(o->getUserPointer()) : nullptr;
}

// A collider while registered. Triggers, colliders without a body and colliders of an
// inactive body have a standalone object; the solid colliders of a body are children of
// its compound shape instead.
struct ColliderSim {
    std::unique_ptr<btCollisionShape> shape; // null when the collider has nothing to collide with
    std::unique_ptr<btCollisionObject> object;
    PhysicsProxy proxy;
    int childIndex = -1;
    // Last pose pushed into the simulation: world pose of a standalone object, pose relative
    // to the body for a compound child.
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
    std::uint64_t shapeKey = 0;
    std::uintptr_t lineage = 0;
    int layer = 0;
    bool trigger = false;
    size_t slot = 0;     // index in the simulation's list
    bool queued = false; // in the batch of the sync being prepared
    // What the last sync saw, so a collider nothing happened to is passed over: the change
    // counts of its transform and of its body's, and its centre.
    bool synced = false;
    std::uint32_t changes = 0, bodyChanges = 0;
    Vec3 center{0};
};

// A rigid body while registered.
struct BodySim {
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    PhysicsProxy proxy;
    std::vector<Collider*> parts; // solid colliders, in child order of the compound
    bool direct = false;          // one part at the body's origin: its own shape, no compound
    // Last pose pushed into or read from the simulation.
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    float mass = -1, drag = -1, angularDrag = -1;
    int constraints = -1;
    bool useGravity = true;
    bool kinematic = false;
    bool moved = false; // MovePosition/MoveRotation asked for a swept move this step
    bool synced = false;
    std::uint32_t changes = 0; // of the transform, when its pose was last pushed or read
};

} // namespace sawfly
