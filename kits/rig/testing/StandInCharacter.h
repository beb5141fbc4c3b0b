/*
 * Lets a test script a whole character: the test writes the public fields and the getters hand
 * those values straight back, while grenades, aiming, holstering and look input have fixed
 * answers. Clip events that concern the weapon go through Held(), which asks the inventory again
 * on each call, so a change of weapon takes effect at once. The end events for reload and inspect
 * clear their flags, so a test that raises one stays in that state until the event arrives or the
 * test lowers it.
 */
#pragma once
#include "engine/math/Vector2.h"
#include "kits/rig/CharacterBehaviour.h"

namespace kits::rig {
class WeaponBehaviour;
}

namespace kits::rig::testing {

// A character that stands idle for the rig's own tests and benchmarks: it answers from the fields
// below and passes the weapon clips' events to the held weapon. Tests derive from it and override
// what they drive; the game's character is the real one.
class StandInCharacter : public CharacterBehaviour {
public:
    // Both pointers are borrowed: nothing here frees them, so whoever sets them keeps them alive.
    engine::Camera* camera = nullptr;
    InventoryBehaviour* inventory = nullptr;
    engine::Vector2 move;
    // Nothing in this class raises it; a test that wants shots counted does so itself.
    int shotsFired = 0;
    bool running = false, reloading = false, inspecting = false;

    // Null when no inventory is set or nothing is equipped; the three forwarded events then do
    // nothing.
    WeaponBehaviour* Held() const;

    int GetShotsFired() const override { return shotsFired; }
    bool IsLowered() const override { return false; }
    engine::Camera* GetCameraWorld() const override { return camera; }
    engine::Camera* GetCameraDepth() const override { return camera; }
    InventoryBehaviour* GetInventory() const override { return inventory; }
    int GetGrenadesCurrent() const override { return 0; }
    int GetGrenadesTotal() const override { return 0; }
    bool IsRunning() const override { return running; }
    bool IsHolstered() const override { return false; }
    bool IsCrouching() const override { return false; }
    bool IsReloading() const override { return reloading; }
    bool IsThrowingGrenade() const override { return false; }
    bool IsMeleeing() const override { return false; }
    bool IsAiming() const override { return false; }
    bool IsInspecting() const override { return inspecting; }
    bool IsCursorLocked() const override { return true; }
    bool IsTutorialTextVisible() const override { return false; }
    engine::Vector2 GetInputMovement() const override { return move; }
    engine::Vector2 GetInputLook() const override { return {}; }
    std::span<const engine::AudioClip* const> GetAudioClipsGrenadeThrow() const override { return {}; }
    std::span<const engine::AudioClip* const> GetAudioClipsMelee() const override { return {}; }
    engine::AudioSource* GetWeaponImpactAudioSource() const override { return nullptr; }
    bool IsHoldingButtonFire() const override { return false; }

    void EjectCasing() override;
    void FillAmmunition(int amount) override;
    void SetSlideBack(int back) override;
    void AnimationEndedReload() override { reloading = false; }
    void AnimationEndedInspect() override { inspecting = false; }
    void Grenade() override {}
    void SetActiveMagazine(int) override {}
    void AnimationEndedBolt() override {}
    void AnimationEndedGrenadeThrow() override {}
    void AnimationEndedMelee() override {}
    void AnimationEndedHolster() override {}
    void SetActiveKnife(int) override {}
};

} // namespace kits::rig::testing
