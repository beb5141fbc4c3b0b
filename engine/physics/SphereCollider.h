#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere around `center`; its radius scales with the largest axis of its transform's scale.
class SphereCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;

    ColliderShape shape() const override;

    STRIKE_REFLECT(SphereCollider, Collider) {
        r.Field("center", &SphereCollider::center);
        r.Field("radius", &SphereCollider::radius);
    }
};

} // namespace engine
