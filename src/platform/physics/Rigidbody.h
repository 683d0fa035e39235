#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

#include <memory>

namespace sawfly {

class PhysicsWorld;
struct BodySim;

enum class ForceMode {
    Force,          // newtons, over the next step
    Acceleration,   // metres per second squared, over the next step, whatever the mass
    Impulse,        // newton seconds, at once: the velocity changes by impulse / mass
    VelocityChange, // metres per second, at once, whatever the mass
};

// Freeze flags; they combine with |.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(int(a) | int(b));
}

// Moves its object with the simulation. The colliders on its object and on its children
// (up to a nearer Rigidbody) form one body. A dynamic body falls, collides and writes its
// pose to the transform after every step; a kinematic one follows its transform. Setting
// the transform of either moves it there at the next step (a teleport).
// The settings may be changed at any time; they apply at the next step.
class Rigidbody : public Component {
    SAWFLY_COMPONENT(Rigidbody)
  public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    // Radians per second about the world axes.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);

    // No effect on a kinematic body or one not simulated.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    // Moves the object; a kinematic body sweeps there during the next step (pushing what is
    // in the way), where setting the transform would teleport it.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    bool IsSleeping() const;
    void WakeUp();

    // True while the body takes part in the simulation.
    bool simulated() const { return physics_ != nullptr; }

    void VisitFields(FieldVisitor& v) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    std::unique_ptr<BodySim> sim_;
    Vec3 velocity_{0}, angularVelocity_{0}; // kept while not simulated
};

} // namespace sawfly
