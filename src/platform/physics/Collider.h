#pragma once
#include "platform/mesh/Mesh.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Watched.h"

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <memory>

class btCollisionShape;

namespace sawfly {

class PhysicsWorld;
class Rigidbody;
struct ColliderSim;

// Base of the shapes that take part in physics. The shape sits at `center` in the object's
// space and takes the object's scale. A trigger collides with nothing; it reports contacts
// (OnTriggerEnter / OnTriggerExit) to the components of its object and of the object it
// overlaps, and to the objects of their rigid bodies.
//
// A collider joins the simulation when enabled on an active object and leaves it when
// disabled, deactivated or destroyed. Its trigger contacts then end at once, inside that
// call: every side that heard the enter hears the exit, except the objects that are
// switched off (their components are inactive) or being destroyed.
class Collider : public Component, private TransformWatcher {
  public:
    Collider();
    ~Collider() override;

    // Settings the simulation keeps: assigning one makes the next sync look at every collider.
    Watched<bool> isTrigger = false;
    Watched<Vec3> center = Vec3(0);

    // The body this collider moves with: the nearest enabled Rigidbody on its object or an
    // ancestor; null for a static collider.
    Rigidbody* attachedRigidbody() const { return body_; }
    // World-space box around the shape (a point at the object's position while not simulated).
    Bounds bounds() const;
    // True while the collider takes part in the simulation.
    bool simulated() const { return physics_ != nullptr; }

    void VisitFields(FieldVisitor& v) override;

  protected:
    // The shape in the collider's frame (origin at `center`, the object's axes) with the
    // object's world scale applied; null when there is nothing to collide with.
    virtual std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const = 0;
    // Changes whenever a field the shape is made from changes.
    virtual std::uint64_t ShapeKey() const = 0;
    // False when the shape is made from something no Watched setting covers (a mesh): the
    // simulation then asks for the key at every sync.
    virtual bool ShapeWatched() const { return true; }
    // Inline: every sync asks each collider for its key.
    static std::uint64_t Hash(std::initializer_list<float> values,
                              std::uint64_t seed = 1469598103934665603ull) {
        std::uint64_t h = seed;
        for (float f : values) {
            h ^= std::bit_cast<std::uint32_t>(f);
            h *= 1099511628211ull;
        }
        return h;
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld;
    void OnWatchedMove(Transform& t) override;
    PhysicsWorld* physics_ = nullptr;
    Rigidbody* body_ = nullptr;
    std::unique_ptr<ColliderSim> sim_;
};

} // namespace sawfly
