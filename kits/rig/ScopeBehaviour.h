#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Sprite.h"

namespace kits::rig {

// A sight on a weapon: what aiming through it changes.
class ScopeBehaviour : public engine::Component {
public:
    virtual void OnAim() = 0;
    virtual void OnAimStop() = 0;
    // Spread of shots fired while aiming, as a share of the weapon's own spread.
    virtual float GetMultiplierSpread() const = 0;
    virtual float GetMultiplierMouseSensitivity() const = 0;
    // World-camera field of view while aiming through it, as a share of the normal one.
    virtual float GetFieldOfViewMultiplierAim() const = 0;
    // Weapon-camera field of view while aiming through it, as a share of the normal one.
    virtual float GetFieldOfViewMultiplierAimWeapon() const = 0;
    virtual float GetSwayMultiplier() const = 0;
    // Where the weapon sits while aiming through it, added to the weapon's own aiming offsets.
    virtual engine::Vector3 GetOffsetAimingLocation() const = 0;
    virtual engine::Vector3 GetOffsetAimingRotation() const = 0;
    virtual const engine::Sprite* GetSprite() const = 0;

    STRIKE_REFLECT(ScopeBehaviour, engine::Component) {}
};

} // namespace kits::rig
