/*
 * Holds the authored values of one sight and hands them out unchanged through the ScopeBehaviour
 * getters, so callers need only the interface. The same fields are listed for reflection under
 * their own names, while the aiming flag is runtime state that only OnAim and OnAimStop change.
 */
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "kits/rig/ScopeBehaviour.h"

namespace kits::rig {

// A sight: its aiming multipliers, where it holds the weapon while aiming, and an optional object
// (a lens overlay, a reticle) shown only while aiming through it.
class Scope : public ScopeBehaviour {
public:
    // With the default, a weapon spread of 0.25 shrinks to 0.025 while aiming.
    float multiplierSpread = 0.1f;
    float multiplierMouseSensitivity = 0.8f;
    float fieldOfViewMultiplierAim = 1;
    // Weapon multiplies this with its own value: 1 leaves a weapon's 0.8 as it is, and 0.5 would
    // make it 0.4.
    float fieldOfViewMultiplierAimWeapon = 1;
    float swayMultiplier = 1;
    engine::Vector3 offsetAimingLocation;
    engine::Vector3 offsetAimingRotation;
    // May stay unset; each use in Scope tests it first.
    engine::Ref<engine::GameObject> showWhileAiming;
    const engine::Sprite* sprite = nullptr;

    void OnAim() override;
    void OnAimStop() override;
    bool IsAiming() const { return aiming_; }
    float GetMultiplierSpread() const override { return multiplierSpread; }
    float GetMultiplierMouseSensitivity() const override { return multiplierMouseSensitivity; }
    float GetFieldOfViewMultiplierAim() const override { return fieldOfViewMultiplierAim; }
    float GetFieldOfViewMultiplierAimWeapon() const override { return fieldOfViewMultiplierAimWeapon; }
    float GetSwayMultiplier() const override { return swayMultiplier; }
    engine::Vector3 GetOffsetAimingLocation() const override { return offsetAimingLocation; }
    engine::Vector3 GetOffsetAimingRotation() const override { return offsetAimingRotation; }
    const engine::Sprite* GetSprite() const override { return sprite; }

    void Awake() override;

    // A new authored field needs a line here as well as its declaration and getter.
    STRIKE_REFLECT(Scope, ScopeBehaviour) {
        r.Field("multiplierSpread", &Scope::multiplierSpread);
        r.Field("multiplierMouseSensitivity", &Scope::multiplierMouseSensitivity);
        r.Field("fieldOfViewMultiplierAim", &Scope::fieldOfViewMultiplierAim);
        r.Field("fieldOfViewMultiplierAimWeapon", &Scope::fieldOfViewMultiplierAimWeapon);
        r.Field("swayMultiplier", &Scope::swayMultiplier);
        r.Field("offsetAimingLocation", &Scope::offsetAimingLocation);
        r.Field("offsetAimingRotation", &Scope::offsetAimingRotation);
        r.Field("showWhileAiming", &Scope::showWhileAiming);
        r.Field("sprite", &Scope::sprite);
        r.Method("OnAim", &Scope::OnAim);
        r.Method("OnAimStop", &Scope::OnAimStop);
    }

private:
    bool aiming_ = false;
};

} // namespace kits::rig
