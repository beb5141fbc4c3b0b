#pragma once
#include "engine/math/Vector3.h"

#include <span>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point where two colliders touch, seen from the receiving side.
struct ContactPoint {
    Vector3 point;  // on the surface of the other collider
    Vector3 normal; // pointing from the other collider towards this one
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    float separation = 0; // negative while they overlap
};

// A collision as one side receives it in OnCollisionEnter / OnCollisionExit. Only valid during the
// call: copy what must outlive it.
struct Collision {
    Collider* collider = nullptr;           // the other collider
    Rigidbody* rigidbody = nullptr;         // the other collider's rigid body, if any
    GameObject* gameObject = nullptr;       // the other rigid body's object, else the other collider's
    Transform* transform = nullptr;         // likewise
    std::span<const ContactPoint> contacts; // empty on exit
    Vector3 relativeVelocity;               // the other's velocity minus this one's, before the contact

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};

} // namespace engine
