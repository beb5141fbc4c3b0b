/*
 * Tests once per frame for an obstacle ahead and keeps the answer for IsLowered.
 */
#include "kits/rig/LowerWeapon.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

#include <cmath>

namespace kits::rig {

void LowerWeapon::Awake() {
    // The negated comparison also catches NaN, which fails every ordering test; infinity needs
    // isfinite.
    if (!(distance >= 0) || !std::isfinite(distance)) {
        engine::Log::Error("LowerWeapon of " + gameObject()->path() +
                           ": distance must be a number of metres, 0 or "
                           "more; the weapon is never lowered");
        distance = 0;
    }
}

void LowerWeapon::Update() {
    const engine::Transform* from = origin ? origin.get() : transform();
    // A distance of 0 short-circuits, so no ray is cast.
    lowered_ = distance > 0 && engine::Physics::Raycast(from->position(), from->forward(), distance, layerMask,
                                                        engine::QueryTriggerInteraction::Ignore);
}

} // namespace kits::rig
