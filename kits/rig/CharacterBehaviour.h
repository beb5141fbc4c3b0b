#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

#include <span>

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
} // namespace engine

namespace kits::rig {

class InventoryBehaviour;

// The character as the rig sees it: the weapons, the movement, the camera look, the lowered weapon
// and the weapon motions ask it for its state and input, and the weapons' animation events call its
// event entries. The game's character implements it; nothing in the rig knows more of the player.
class CharacterBehaviour : public engine::Component {
public:
    // Shots in the current trigger pull (the recoil follows it).
    virtual int GetShotsFired() const = 0;
    virtual bool IsLowered() const = 0;
    virtual engine::Camera* GetCameraWorld() const = 0;
    virtual engine::Camera* GetCameraDepth() const = 0;
    virtual InventoryBehaviour* GetInventory() const = 0;
    virtual int GetGrenadesCurrent() const = 0;
    virtual int GetGrenadesTotal() const = 0;
    virtual bool IsRunning() const = 0;
    virtual bool IsHolstered() const = 0;
    virtual bool IsCrouching() const = 0;
    virtual bool IsReloading() const = 0;
    virtual bool IsThrowingGrenade() const = 0;
    virtual bool IsMeleeing() const = 0;
    virtual bool IsAiming() const = 0;
    virtual bool IsInspecting() const = 0;
    virtual bool IsCursorLocked() const = 0;
    virtual bool IsTutorialTextVisible() const = 0;
    // Move input: x sideways, y forward, each -1..1.
    virtual engine::Vector2 GetInputMovement() const = 0;
    // Look input of this frame: x yaw, y pitch.
    virtual engine::Vector2 GetInputLook() const = 0;
    virtual std::span<const engine::AudioClip* const> GetAudioClipsGrenadeThrow() const = 0;
    virtual std::span<const engine::AudioClip* const> GetAudioClipsMelee() const = 0;
    virtual engine::AudioSource* GetWeaponImpactAudioSource() const = 0;
    virtual bool IsHoldingButtonFire() const = 0;

    // Animation events of the arms' and weapons' clips.
    virtual void EjectCasing() = 0;
    virtual void FillAmmunition(int amount) = 0;
    virtual void Grenade() = 0;
    virtual void SetActiveMagazine(int active) = 0;
    virtual void AnimationEndedBolt() = 0;
    virtual void AnimationEndedReload() = 0;
    virtual void AnimationEndedGrenadeThrow() = 0;
    virtual void AnimationEndedMelee() = 0;
    virtual void AnimationEndedInspect() = 0;
    virtual void AnimationEndedHolster() = 0;
    virtual void SetSlideBack(int back) = 0;
    virtual void SetActiveKnife(int active) = 0;

    STRIKE_REFLECT(CharacterBehaviour, engine::Component) {}
};

} // namespace kits::rig
