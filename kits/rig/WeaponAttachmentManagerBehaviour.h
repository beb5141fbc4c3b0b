#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"

namespace kits::rig {

class GripBehaviour;
class LaserBehaviour;
class MagazineBehaviour;
class MuzzleBehaviour;
class ScopeBehaviour;

// What a weapon's attachment manager tells the character, the weapon and the HUD: the attachment
// of each kind in use, or null. The game's manager picks them from the player's choices.
class WeaponAttachmentManagerBehaviour : public engine::Component {
public:
    virtual ScopeBehaviour* GetEquippedScope() const = 0;
    // The weapon's built-in sight, used when no scope is fitted; null when it has none.
    virtual ScopeBehaviour* GetEquippedScopeDefault() const = 0;
    virtual MagazineBehaviour* GetEquippedMagazine() const = 0;
    virtual MuzzleBehaviour* GetEquippedMuzzle() const = 0;
    virtual LaserBehaviour* GetEquippedLaser() const = 0;
    virtual GripBehaviour* GetEquippedGrip() const = 0;

    STRIKE_REFLECT(WeaponAttachmentManagerBehaviour, engine::Component) {}
};

} // namespace kits::rig
