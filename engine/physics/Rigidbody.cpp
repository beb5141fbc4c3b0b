/*
 * Holds a body's pushes and velocities on the component until the simulation can take them. The
 * AddForce and AddTorque family only sums into accumulators, which WorldImpl::PreStep applies and
 * clears once per step. Velocities are read from the Bullet body while there is one and from the
 * stored copies otherwise. The entry is null while the component is out of the world, so code here
 * checks it before use.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WorldImpl.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {
using physics::FromBt;
using physics::ToBt;

// Returns true when the value was rejected, so callers can leave at once. A single NaN given to
// the solver would spread to whatever the body touches.
bool Refuse(const Rigidbody& rb, Vector3 v, const char* what) {
    if (physics::Finite(v)) return false;
    Log::Error(std::string(what) + " on the Rigidbody of " + rb.gameObject()->path() + " is not a number: ignored");
    return true;
}
} // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // A switched-off body still has an idle entry that points back here, so both pointers are
    // checked.
    if ((entry_ || idle_) && physics::WorldImpl::active) physics::WorldImpl::active->ForgetBody(this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->impl().AddBody(this);
}

void Rigidbody::OnDisable() {
    if (entry_ && physics::WorldImpl::active) physics::WorldImpl::active->RemoveBody(this);
}

Vector3 Rigidbody::velocity() const {
    if (entry_ && entry_->body) return FromBt(entry_->body->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (Refuse(*this, v, "velocity")) return;
    if (entry_ && entry_->dynamic()) {
        entry_->body->setLinearVelocity(ToBt(v));
        // Bullet does not wake a sleeping body when its velocity is set. A zero velocity leaves it
        // asleep.
        if (v.sqrMagnitude() > 0) entry_->body->activate(true);
    }
    // Before the body is built this copy is the only record; Rebuild passes it to Bullet.
    velocity_ = v;
}

Vector3 Rigidbody::angularVelocity() const {
    if (entry_ && entry_->body) return FromBt(entry_->body->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (Refuse(*this, w, "angular velocity")) return;
    if (entry_ && entry_->dynamic()) {
        entry_->body->setAngularVelocity(ToBt(w));
        if (w.sqrMagnitude() > 0) entry_->body->activate(true);
    }
    angularVelocity_ = w;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic || Refuse(*this, force, "force")) return;
    // Turns accelerations into forces: with mass 2, an Acceleration of 3 adds a force of 6. A mass
    // of zero or less counts as 1 here.
    const float m = mass > 0 ? mass : 1.0f;
    switch (mode) {
    case ForceMode::Force: force_ += force; break;
    case ForceMode::Acceleration: force_ += force * m; break;
    case ForceMode::Impulse: impulse_ += force; break;
    case ForceMode::VelocityChange: impulse_ += force * m; break;
    }
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    AddForce(transform()->TransformDirection(force), mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (isKinematic || Refuse(*this, torque, "torque")) return;
    // The two modes that disregard inertia get their own sums, because the inertia in world axes
    // is only looked up in PreStep.
    switch (mode) {
    case ForceMode::Force: torque_ += torque; break;
    case ForceMode::Acceleration: angularAcceleration_ += torque; break;
    case ForceMode::Impulse: angularImpulse_ += torque; break;
    case ForceMode::VelocityChange: angularVelocityChange_ += torque; break;
    }
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
    AddTorque(transform()->TransformDirection(torque), mode);
}

Vector3 Rigidbody::centerOfMass() const {
    if (centerOfMassSet_) return centerOfMass_;
    // Waiting collider changes can move the computed centre, so they are built before it is read.
    if (entry_ && physics::WorldImpl::active) physics::WorldImpl::active->Flush();
    return entry_ ? FromBt(entry_->principal.getOrigin()) : Vector3::zero();
}

void Rigidbody::SetCenterOfMass(Vector3 localPoint) {
    if (Refuse(*this, localPoint, "centre of mass")) return;
    centerOfMassSet_ = true;
    centerOfMass_ = localPoint;
    if (entry_ && physics::WorldImpl::active) physics::WorldImpl::active->Queue(entry_);
}

void Rigidbody::ResetCenterOfMass() {
    // Nothing to do unless it was set: the computed centre follows the colliders by itself.
    if (!centerOfMassSet_) return;
    centerOfMassSet_ = false;
    if (entry_ && physics::WorldImpl::active) physics::WorldImpl::active->Queue(entry_);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    return transform()->position() + transform()->rotation() * centerOfMass();
}

bool Rigidbody::IsSleeping() const { return entry_ && entry_->dynamic() && !entry_->body->isActive(); }

void Rigidbody::WakeUp() {
    if (entry_ && entry_->dynamic()) entry_->body->activate(true);
}

} // namespace engine
