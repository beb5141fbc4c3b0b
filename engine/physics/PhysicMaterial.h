#pragma once
#include "engine/content/Asset.h"
#include "engine/content/Reflect.h"

namespace engine {

// How two surfaces' values combine; when they differ, the later one in this list wins.
enum class PhysicMaterialCombine { Average = 0, Minimum = 2, Multiply = 1, Maximum = 3 };

// Surface friction and bounce, shared by colliders through Collider::sharedMaterial.
class PhysicMaterial : public Asset {
public:
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f; // 0 no bounce .. 1 no energy lost
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    STRIKE_REFLECT(PhysicMaterial, Asset) {
        r.Field("dynamicFriction", &PhysicMaterial::dynamicFriction);
        r.Field("staticFriction", &PhysicMaterial::staticFriction);
        r.Field("bounciness", &PhysicMaterial::bounciness);
        r.Field("frictionCombine", &PhysicMaterial::frictionCombine);
        r.Field("bounceCombine", &PhysicMaterial::bounceCombine);
    }
};

} // namespace engine

STRIKE_ENUM(engine::PhysicMaterialCombine, {"Average", 0}, {"Multiply", 1}, {"Minimum", 2}, {"Maximum", 3});
