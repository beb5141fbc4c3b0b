#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

namespace physics {
struct BodyEntry;
struct WorldImpl;
} // namespace physics

// How AddForce / AddTorque read their vector.
enum class ForceMode {
    Force = 0,          // newtons, over the next step, scaled by mass
    Acceleration = 5,   // m/s², over the next step, whatever the mass
    Impulse = 1,        // N·s, at once, scaled by mass
    VelocityChange = 2, // m/s, at once, whatever the mass
};

enum class CollisionDetectionMode {
    Discrete = 0,              // fast bodies may pass through thin walls
    Continuous = 1,            // sweeps the body along its path each step
    ContinuousDynamic = 2,     // same as Continuous here
    ContinuousSpeculative = 3, // same as Continuous here, plus contacts ahead of time
};

// Puts its object (and the colliders below it) under the physics simulation. Its transform is
// written by the simulation after every step; moving the transform from code teleports it.
// A kinematic body is moved only by code and pushes dynamic bodies out of its way.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;
    float drag = 0.0f;         // per second, slows linear motion
    float angularDrag = 0.05f; // per second, slows rotation
    bool useGravity = true;
    bool isKinematic = false;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
    float maxAngularVelocity = 7.0f; // rad/s

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    // Radians per second about the world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 w);

    // Applied at the next physics step. Ignored by kinematic bodies.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // Torque about the world axes / about the body's own axes.
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    // Centre of mass in the body's local space: computed from its colliders unless set.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(Vector3 localPoint);
    // Back to the centre computed from the colliders.
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

    STRIKE_REFLECT(Rigidbody, Component) {
        r.Field("mass", &Rigidbody::mass);
        r.Field("drag", &Rigidbody::drag);
        r.Field("angularDrag", &Rigidbody::angularDrag);
        r.Field("useGravity", &Rigidbody::useGravity);
        r.Field("isKinematic", &Rigidbody::isKinematic);
        r.Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode);
        r.Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
        r.Method("WakeUp", &Rigidbody::WakeUp);
        r.Method("ResetCenterOfMass", &Rigidbody::ResetCenterOfMass);
    }

private:
    friend struct physics::WorldImpl;
    physics::BodyEntry* entry_ = nullptr;
    physics::BodyEntry* idle_ = nullptr; // kept by the world while switched off

    // Kept here while the body is out of the world (before its first step, or deactivated).
    Vector3 velocity_;
    Vector3 angularVelocity_;
    // Gathered until the next step: forces (N), impulses (N·s), torques (N·m), angular impulses.
    Vector3 force_, impulse_, torque_, angularImpulse_;
    // Torques given per unit of inertia (Acceleration / VelocityChange modes).
    Vector3 angularAcceleration_, angularVelocityChange_;
    bool centerOfMassSet_ = false;
    Vector3 centerOfMass_;
};

} // namespace engine

STRIKE_ENUM(engine::CollisionDetectionMode, {"Discrete", 0}, {"Continuous", 1}, {"ContinuousDynamic", 2},
            {"ContinuousSpeculative", 3});
