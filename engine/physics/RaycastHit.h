#pragma once
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// What a ray cast found. The pointers are valid for the frame; keep a Ref to hold one longer.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;     // of the surface hit, facing the ray
    float distance = 0; // from the ray's origin
    Collider* collider = nullptr;
    Transform* transform = nullptr; // of the rigid body when the collider has one, else of the collider
    Rigidbody* rigidbody = nullptr;
    int triangleIndex = -1; // mesh colliders only
};

// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

} // namespace engine
