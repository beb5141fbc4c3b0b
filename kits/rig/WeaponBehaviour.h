#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"

namespace engine {
class Animator;
class AnimatorController;
} // namespace engine

namespace kits::rig {

class WeaponAttachmentManagerBehaviour;

// A held weapon as the character drives it.
class WeaponBehaviour : public engine::Component {
public:
    virtual bool HasAmmunition() const = 0;
    virtual bool IsFull() const = 0;
    virtual bool IsAutomatic() const = 0;
    virtual bool IsBoltAction() const = 0;
    // Reloads one cartridge at a time.
    virtual bool HasCycledReload() const = 0;
    virtual bool CanReloadAimed() const = 0;
    virtual bool CanReloadWhenFull() const = 0;
    // Shots per minute.
    virtual int GetRateOfFire() const = 0;
    virtual bool GetAutomaticallyReloadOnEmpty() const = 0;
    // Seconds between the last shot and the automatic reload.
    virtual float GetAutomaticallyReloadOnEmptyDelay() const = 0;
    virtual int GetAmmunitionCurrent() const = 0;
    // The magazine's size.
    virtual int GetAmmunitionTotal() const = 0;
    // The weapon's own animator (slide, bolt, magazine); may be null.
    virtual engine::Animator* GetAnimator() const = 0;
    // The controller the character's arms play while this weapon is held.
    virtual const engine::AnimatorController* GetAnimatorController() const = 0;
    virtual WeaponAttachmentManagerBehaviour* GetAttachmentManager() const = 0;
    virtual float GetFieldOfViewMultiplierAimWeapon() const = 0;
    // One trigger pull: a cartridge, its pellets, flash, sound and noise.
    virtual void Fire(float spreadMultiplier = 1) = 0;
    virtual void Reload() = 0;
    // 0 fills the magazine; a positive amount adds that many cartridges up to its size.
    virtual void FillAmmunition(int amount) = 0;
    virtual void SetSlideBack(int back) = 0;
    virtual void EjectCasing() = 0;

    STRIKE_REFLECT(WeaponBehaviour, engine::Component) {}
};

} // namespace kits::rig
