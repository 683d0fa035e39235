#pragma once
#include "platform/physics/RaycastHit.h"
#include "platform/physics/TriggerContacts.h"
#include "platform/scene/World.h"

#include <cstdint>
#include <memory>
#include <vector>

class btCollisionObject;
class btCollisionShape;

namespace sawfly {

class Collider;
class Rigidbody;

// The Bullet simulation of one world, one of the world's systems. Made on demand by the
// first collider or rigid body that joins, ended with the last one. The world runs `Step` once per fixed
// step, after the physics-step hooks:
//   1. changed transforms, shapes, layers and body settings are pushed into Bullet;
//   2. Bullet advances exactly one step of the fixed step length;
//   3. dynamic bodies write their poses to their transforms;
//   4. trigger contacts are worked out from the overlaps; exits, then enters, are called.
class PhysicsWorld : public FrameSystem {
  public:
    static PhysicsWorld& For(World& world);
    static PhysicsWorld* Find(const World& world);

    // Gravity of every simulation, (0, -9.81, 0) at first.
    static Vec3 gravity();
    static void SetGravity(const Vec3& g);

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    World& world() const { return world_; }

    // One simulation step of `dt` seconds with its trigger contacts.
    void Step(float dt);
    // Pushes moved transforms into the simulation, so queries see the scene as it is now.
    void SyncTransforms() { Sync(false); }

    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                 std::uint32_t layerMask, bool includeTriggers);
    // Every hit, nearest first.
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       std::uint32_t layerMask, bool includeTriggers);

    const std::vector<Collider*>& colliders() const { return colliders_; }
    const std::vector<Rigidbody*>& bodies() const { return bodies_; }
    const TriggerContacts& contacts() const { return contacts_; }

    void OnPhase(World& world, FramePhase phase) override;

    // Registration by the components' enable, disable and destroy hooks. `Forget` is for a
    // component deleted while registered (the world being torn down): no calls, no lookups.
    void Add(Collider& c);
    void Remove(Collider& c);
    void Forget(Collider& c);
    void Add(Rigidbody& b);
    void Remove(Rigidbody& b);
    void Forget(Rigidbody& b);
    // The collider's transform moved: the next sync looks at it.
    void Moved(Collider& c);
    // Applies the body's changed settings (mass, kinematic, constraints ...) now.
    void Settle(Rigidbody& b) { ApplySettings(b, false); }

  private:
    struct Bullet;
    struct RayCollector;
    struct Busy {
        PhysicsWorld& w;
        explicit Busy(PhysicsWorld& world) : w(world) { ++w.busy_; }
        ~Busy();
    };

    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
    static bool ChildShapesCollide(const btCollisionShape* a, const btCollisionShape* b);

    void Sync(bool allowCalls);
    // The colliders a sync must look at, in slot order: every one after a watched setting was
    // assigned anywhere, else those whose transform moved, those not synced yet and those
    // whose shape reads what is not watched (a mesh).
    void CollectChanged(std::vector<Collider*>& out);

    void SyncBody(Rigidbody& b, bool stepping);
    void SyncCollider(Collider& c, std::vector<Handle>& restructure, bool stepping);
    void WriteBack();
    void CollectOverlaps(std::vector<TriggerContacts::Pair>& out);
    void Refilter();

    Rigidbody* FindBody(const Collider& c) const;
    void Attach(Collider& c, Rigidbody* body);
    void Detach(Collider& c);
    void DropSlot(Collider& c);
    void Reattach(Collider& c); // with exits for its contacts
    void RebuildCompound(Rigidbody& b);
    void UpdateMass(Rigidbody& b);
    void ApplyGravity(Rigidbody& b);
    void ApplySettings(Rigidbody& b, bool force);
    void Refresh(btCollisionObject* object);
    void WakeNeighbours(btCollisionObject* object);
    void WakeAroundMovedSolids();
    void ReleaseIfUnused();

    World& world_;
    std::unique_ptr<Bullet> bt_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<btCollisionObject*> movedSolids_; // solid colliders the current sync moved
    std::vector<Handle> pending_;                 // colliders to look at in the next sync
    std::vector<Collider*> batch_;
    std::uint64_t settingsSeen_ = 0;
    bool lostTrack_ = true; // too many moves were heard: look at everything
    TriggerContacts contacts_;
    std::uint64_t matrixVersion_ = 0;
    std::uint64_t gravityVersion_ = 0;
    int busy_ = 0;
};

} // namespace sawfly
