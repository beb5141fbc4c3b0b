#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "kits/rig/LowerWeaponBehaviour.h"

namespace kits::rig {

// Casts a ray forward from `origin` (the world camera or the weapon; its own transform when unset)
// every frame and reports the weapon lowered while a solid collider on `layerMask` is nearer than
// `distance`. Triggers do not lower it, nor does the character's own capsule around the origin.
class LowerWeapon : public LowerWeaponBehaviour {
public:
    engine::Ref<engine::Transform> origin;
    float distance = 0.8f; // metres
    engine::LayerMask layerMask = engine::Physics::DefaultRaycastLayers;

    bool IsLowered() const override { return lowered_; }

    void Awake() override;
    void Update() override;
    void OnDisable() override { lowered_ = false; }

    STRIKE_REFLECT(LowerWeapon, LowerWeaponBehaviour) {
        r.Field("origin", &LowerWeapon::origin);
        r.Field("distance", &LowerWeapon::distance);
        r.Field("layerMask", &LowerWeapon::layerMask);
    }

private:
    bool lowered_ = false;
};

} // namespace kits::rig
