#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` around `center`, scaled with its transform.
class BoxCollider : public Collider {
public:
    Vector3 center;
    Vector3 size{1, 1, 1};

    ColliderShape shape() const override;

    STRIKE_REFLECT(BoxCollider, Collider) {
        r.Field("center", &BoxCollider::center);
        r.Field("size", &BoxCollider::size);
    }
};

} // namespace engine
