#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule around `center` along local axis `direction` (0 X, 1 Y, 2 Z); `height` is end to end
// and never shorter than the two caps.
class CapsuleCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    int32_t direction = 1;

    ColliderShape shape() const override;

    STRIKE_REFLECT(CapsuleCollider, Collider) {
        r.Field("center", &CapsuleCollider::center);
        r.Field("radius", &CapsuleCollider::radius);
        r.Field("height", &CapsuleCollider::height);
        r.Field("direction", &CapsuleCollider::direction);
    }
};

} // namespace engine
