/*
 * Turns a component's calls into calls on its Bullet body while one exists. Enabling joins the
 * world's simulation; disabling or destroying leaves it. Without a body, velocities are held in
 * plain members, while forces and torques are dropped. With one, each velocity, force or torque
 * call first settles changed settings, then acts and wakes the body.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/io/Fields.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"

namespace sawfly {

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (physics_)
        physics_->Forget(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::For(world()).Add(*this);
}

void Rigidbody::OnDisable() {
    if (physics_)
        physics_->Remove(*this);
}

void Rigidbody::OnDestroy() {
    if (physics_)
        physics_->Remove(*this);
}

// Velocities are not visited, only the settings.
void Rigidbody::VisitFields(FieldVisitor& v) {
    Field(v, "mass", mass);
    Field(v, "drag", drag);
    Field(v, "angularDrag", angularDrag);
    Field(v, "useGravity", useGravity);
    Field(v, "isKinematic", isKinematic);
    Field(v, "constraints", constraints);
}

Vec3 Rigidbody::velocity() const {
    return sim_ ? FromBt(sim_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (!sim_) {
        velocity_ = v;
        return;
    }
    // Settling first brings the linear factor up to date with constraints changed since the last
    // step.
    physics_->Settle(*this);
    // The factor works per axis: with (1, 0, 1), a velocity of (3, 5, 0) becomes (3, 0, 0).
    sim_->body->setLinearVelocity(ToBt(v) * sim_->body->getLinearFactor());
    // Bullet does not wake a sleeping body when its velocity is set.
    sim_->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return sim_ ? FromBt(sim_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (!sim_) {
        angularVelocity_ = w;
        return;
    }
    physics_->Settle(*this);
    sim_->body->setAngularVelocity(ToBt(w) * sim_->body->getAngularFactor());
    sim_->body->activate(true);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (!sim_)
        return;
    physics_->Settle(*this);
    if (sim_->kinematic)
        return;
    btRigidBody& b = *sim_->body;
    btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force:
        b.applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        // Dividing by the inverse mass multiplies by the mass: at mass 2, an acceleration of 3
        // becomes 3 / 0.5 = 6 newtons.
        b.applyCentralForce(f / b.getInvMass());
        break;
    case ForceMode::Impulse:
        b.applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        b.setLinearVelocity(b.getLinearVelocity() + f * b.getLinearFactor());
        break;
    }
    b.activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (!sim_)
        return;
    physics_->Settle(*this);
    if (sim_->kinematic)
        return;
    btRigidBody& b = *sim_->body;
    btVector3 t = ToBt(torque);
    switch (mode) {
    case ForceMode::Force:
        b.applyTorque(t);
        break;
    case ForceMode::Acceleration:
        // Inverting the world inverse inertia gives the inertia tensor, which turns an angular
        // acceleration into a torque.
        b.applyTorque(b.getInvInertiaTensorWorld().inverse() * t);
        break;
    case ForceMode::Impulse:
        b.applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor());
        break;
    }
    b.activate(true);
}

void Rigidbody::MovePosition(const Vec3& position) {
    transform().SetPosition(position);
    // The flag tells this move from a plain transform change, which would teleport a kinematic
    // body.
    if (sim_)
        sim_->moved = true;
}

void Rigidbody::MoveRotation(const Quat& rotation) {
    transform().SetRotation(rotation);
    if (sim_)
        sim_->moved = true;
}

bool Rigidbody::IsSleeping() const {
    // A body that merely wants to deactivate still counts as awake, and one without a simulation
    // body is never asleep.
    return sim_ && sim_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (sim_)
        sim_->body->activate(true);
}

} // namespace sawfly
