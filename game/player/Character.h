/*
 * Holds the character's settings, references and action state, and offers them to three kinds of
 * caller. The rig polls const getters, animation clips call the event overrides, and input reaches
 * overloaded entries that take either plain values or an action context. Settings and scene
 * references are reflected, while the flags behind the getters are private and start afresh with
 * each instance. The flags are raised by actions and mostly lowered by clip events, so the two
 * sets of methods have to stay in step.
 */
#pragma once
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Reflect.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/InputAction.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"
#include "game/player/PlayerDamage.h"
#include "game/player/PlayerHealth.h"
#include "game/shop/AIDPackData.h"
#include "game/ui/FireButton.h"
#include "game/ui/TouchLookPad.h"
#include "game/ui/TouchScreenHandling.h"
#include "kits/hud/HudDamageDisplay.h"
#include "kits/rig/CharacterBehaviour.h"
#include "kits/rig/InventoryBehaviour.h"
#include "kits/rig/LowerWeaponBehaviour.h"
#include "kits/rig/MagazineBehaviour.h"
#include "kits/rig/MovementBehaviour.h"
#include "kits/rig/ScopeBehaviour.h"
#include "kits/rig/WeaponAttachmentManagerBehaviour.h"
#include "kits/rig/WeaponBehaviour.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
// Only a pointer to it is kept here, so a declaration is enough.
class InputSystem;
}

namespace game {

// The player's first-person body: turns touch and desktop input into the held weapon's actions and
// the arms' animation, keeps the action state the rig reads, and answers the clips' events. Grenade
// and aid-pack stocks are the profile's; the weapons are the inventory's, filled by the level.
class Character : public kits::rig::CharacterBehaviour {
public:
    using Context = engine::InputAction::CallbackContext;

    // Looked up in the scene by Start when left unset.
    engine::Ref<kits::hud::HudDamageDisplay> _hudDamageManager;
    // Taken from the same object by Awake when left unset.
    engine::Ref<PlayerHealth> _health;
    engine::Ref<kits::rig::LowerWeaponBehaviour> lowerWeapon;
    engine::Ref<kits::rig::InventoryBehaviour> inventory;
    // When set, a throw leaves the profile's stock untouched.
    bool grenadesUnlimited = false;
    // Copied to grenadeCount once in Start; later changes do not reach that count.
    std::int32_t grenadeTotal = 10;
    float grenadeSpawnOffset = 1;
    // Shared and read-only. While it is null, Grenade() creates nothing.
    std::shared_ptr<const engine::Template> _grenadeTemplate;
    // Speed given to a thrown grenade's body along the weapon camera's forward (m/s).
    float grenadeThrowSpeed = 14;
    // Not owned, so the data must outlive the character. Without it a pack heals 0.
    const AIDPackData* _AIDPAck = nullptr;
    // Hidden by Start, then switched by the melee clips through SetActiveKnife.
    engine::Ref<engine::GameObject> knife;
    engine::Ref<engine::Camera> cameraWorld;
    // Its field of view is rewritten by every Update while the character lives, and thrown
    // grenades start from its position and direction.
    engine::Ref<engine::Camera> cameraDepth;
    // Damping times in seconds for the animator's parameters: the larger the value, the slower the
    // arms follow the input.
    float dampTimeTurning = 0.4f;
    float dampTimeLocomotion = 0.15f;
    float dampTimeAiming = 0.3f;
    float runningInterpolationSpeed = 12;
    float aimingSpeedMultiplier = 1;
    engine::Ref<engine::Animator> characterAnimator;
    // The field of view, in degrees, when not aiming; the held weapon's multiplier scales it as
    // the aim comes up.
    float fieldOfViewWeapon = 55;
    engine::Ref<engine::AudioSource> _weaponImpactAudioSource;
    std::vector<const engine::AudioClip*> audioClipsMelee;
    std::vector<const engine::AudioClip*> audioClipsGrenadeThrow;
    // True means run while the button is down, false means each press switches running on or off.
    bool holdToRun = true;
    bool holdToAim = false;
    // The touch HUD's fire button, movement pad and look pad, heard from start (found when unset).
    engine::Ref<FireButton> touchFireButton;
    engine::Ref<TouchScreenHandling> touchMovePad;
    engine::Ref<TouchLookPad> touchLookPad;
    // Holds the system cursor (relative mouse look) while playing: alive, not paused, level not over.
    bool lockCursorWhilePlaying = true;
    // The desktop action map whose actions drive the character ("" for none).
    std::string inputMap = "Player";

    // The character of the scene, set when it is created; read by checkpoints and projectiles.
    static engine::Transform* PlayerTransform() { return playerTransform_.get(); }

    // CharacterBehaviour
    int GetShotsFired() const override { return shotsFired; }
    bool IsLowered() const override;
    engine::Camera* GetCameraWorld() const override { return cameraWorld.get(); }
    engine::Camera* GetCameraDepth() const override { return cameraDepth.get(); }
    kits::rig::InventoryBehaviour* GetInventory() const override { return inventory.get(); }
    // Reports the count set in Start, not the profile's stock.
    int GetGrenadesCurrent() const override { return grenadeCount; }
    int GetGrenadesTotal() const override { return grenadeTotal; }
    bool IsRunning() const override { return running; }
    bool IsHolstered() const override { return holstered; }
    bool IsCrouching() const override;
    bool IsReloading() const override { return reloading; }
    bool IsThrowingGrenade() const override { return throwingGrenade; }
    bool IsMeleeing() const override { return meleeing; }
    // The state worked out by Update, which can be false while the aim button is held, for
    // instance during a melee.
    bool IsAiming() const override { return aiming; }
    bool IsInspecting() const override { return inspecting; }
    bool IsCursorLocked() const override;
    bool IsTutorialTextVisible() const override { return tutorialTextVisible; }
    // Zero while dead, also for a key held since before the death.
    engine::Vector2 GetInputMovement() const override { return Dead() ? engine::Vector2{} : axisMovement; }
    engine::Vector2 GetInputLook() const override { return Dead() ? engine::Vector2{} : axisLook; }
    // The span views the member vector, so it must not be kept across a change to that vector.
    std::span<const engine::AudioClip* const> GetAudioClipsGrenadeThrow() const override {
        return audioClipsGrenadeThrow;
    }
    std::span<const engine::AudioClip* const> GetAudioClipsMelee() const override { return audioClipsMelee; }
    engine::AudioSource* GetWeaponImpactAudioSource() const override { return _weaponImpactAudioSource.get(); }
    bool IsHoldingButtonFire() const override { return holdingButtonFire; }

    void EjectCasing() override;
    void FillAmmunition(int amount) override;
    void Grenade() override;
    void SetActiveMagazine(int active) override;
    void AnimationEndedBolt() override;
    // The end events are what reopen the predicates: a reload clip that lacks this one leaves
    // firing blocked until a revival.
    void AnimationEndedReload() override { reloading = false; }
    void AnimationEndedGrenadeThrow() override { throwingGrenade = false; }
    void AnimationEndedMelee() override { meleeing = false; }
    void AnimationEndedInspect() override { inspecting = false; }
    // Also releases the wait inside Equip, which then brings up the new weapon.
    void AnimationEndedHolster() override { holstering = false; }
    void SetSlideBack(int back) override;
    void SetActiveKnife(int active) override;

    // Touch entries (the level HUD's widgets). Fire: 0 pressed, 1 held (every physics step), 2 released.
    void OnTryFire(int state);
    // The overloads without parameters carry no phase, so the widget should call them once per
    // tap.
    void OnTryPlayReload();
    void OnTryAiming();
    void OnTryThrowGrenade();
    void OnTryJump();
    void OnTryInventoryNext();
    void OnMove(engine::Vector2 value);
    void OnLook(engine::Vector2 value);

    // Desktop entries (the input actions).
    void OnTryFire(const Context& context);
    void OnTryPlayReload(const Context& context);
    void OnTryInspect(const Context& context);
    void OnTryAiming(const Context& context);
    // One press, one toggle.
    void OnTryHolster(const Context& context);
    void OnTryThrowGrenade(const Context& context);
    void OnTryMelee(const Context& context);
    void OnTryRun(const Context& context);
    void OnTryJump(const Context& context);
    void OnTryInventoryNext(const Context& context);
    void OnTryInventoryPrevious(const Context& context);
    void OnTryCrouch(const Context& context);
    void OnTryUseAIDPack(const Context& context);
    void OnLockCursor(const Context& context);
    void OnMove(const Context& context);
    void OnLook(const Context& context);
    void OnUpdateTutorial(const Context& context);

    // Switches to the inventory's weapon index through the holster and unholster clips.
    engine::Routine Equip(int index);
    // Call it after the inventory's weapon or its attachments change by any way other than Equip,
    // since the references used for firing and aiming are cached.
    void RefreshWeaponSetup();
    void SetGrenadeTemplate(std::shared_ptr<const engine::Template> grenade) { _grenadeTemplate = std::move(grenade); }
    void SetAIDPack(const AIDPackData* pack) { _AIDPAck = pack; }
    void UseAIDPack();
    void SetHealth(int health);
    PlayerHealth* HealthSystem() const { return _health.get(); }

    // Null until RefreshWeaponSetup has found a living weapon in the inventory.
    kits::rig::WeaponBehaviour* GetEquippedWeapon() const { return equippedWeapon.get(); }
    bool IsBolting() const { return bolting; }
    bool IsHolstering() const { return holstering; }
    float GetLastShotTime() const { return lastShotTime; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

    // Names are given as text, so renaming a member does not rename it for the content that refers
    // to it; the string has to be changed separately.
    STRIKE_REFLECT(Character, kits::rig::CharacterBehaviour) {
        r.Field("_hudDamageManager", &Character::_hudDamageManager);
        r.Field("_health", &Character::_health);
        r.Field("lowerWeapon", &Character::lowerWeapon);
        r.Field("inventory", &Character::inventory);
        r.Field("grenadesUnlimited", &Character::grenadesUnlimited);
        r.Field("grenadeTotal", &Character::grenadeTotal);
        r.Field("grenadeSpawnOffset", &Character::grenadeSpawnOffset);
        r.Field("_grenadeTemplate", &Character::_grenadeTemplate);
        r.Field("grenadeThrowSpeed", &Character::grenadeThrowSpeed);
        r.Field("_AIDPAck", &Character::_AIDPAck);
        r.Field("knife", &Character::knife);
        r.Field("cameraWorld", &Character::cameraWorld);
        r.Field("cameraDepth", &Character::cameraDepth);
        r.Field("dampTimeTurning", &Character::dampTimeTurning);
        r.Field("dampTimeLocomotion", &Character::dampTimeLocomotion);
        r.Field("dampTimeAiming", &Character::dampTimeAiming);
        r.Field("runningInterpolationSpeed", &Character::runningInterpolationSpeed);
        r.Field("aimingSpeedMultiplier", &Character::aimingSpeedMultiplier);
        r.Field("characterAnimator", &Character::characterAnimator);
        r.Field("fieldOfViewWeapon", &Character::fieldOfViewWeapon);
        r.Field("_weaponImpactAudioSource", &Character::_weaponImpactAudioSource);
        r.Field("audioClipsMelee", &Character::audioClipsMelee);
        r.Field("audioClipsGrenadeThrow", &Character::audioClipsGrenadeThrow);
        r.Field("holdToRun", &Character::holdToRun);
        r.Field("holdToAim", &Character::holdToAim);
        r.Field("inputMap", &Character::inputMap);
        r.Field("lockCursorWhilePlaying", &Character::lockCursorWhilePlaying);
        r.Field("touchFireButton", &Character::touchFireButton);
        r.Field("touchMovePad", &Character::touchMovePad);
        r.Field("touchLookPad", &Character::touchLookPad);
        // Casts choose the touch overloads, because the desktop ones need an action context.
        r.Method("OnTryFire", static_cast<void (Character::*)(int)>(&Character::OnTryFire));
        r.Method("OnTryPlayReload", static_cast<void (Character::*)()>(&Character::OnTryPlayReload));
        r.Method("OnTryAiming", static_cast<void (Character::*)()>(&Character::OnTryAiming));
        r.Method("OnTryThrowGrenade", static_cast<void (Character::*)()>(&Character::OnTryThrowGrenade));
        r.Method("OnTryJump", static_cast<void (Character::*)()>(&Character::OnTryJump));
        r.Method("OnTryInventoryNext", static_cast<void (Character::*)()>(&Character::OnTryInventoryNext));
        r.Method("UseAIDPack", &Character::UseAIDPack);
        r.Method("RefreshWeaponSetup", &Character::RefreshWeaponSetup);
        r.Method("SetHealth", &Character::SetHealth);
        r.Method("StartEquip", &Character::StartEquip);
    }

    // Starts Equip(index) (authored controls and scripts).
    void StartEquip(int index);

private:
    // Action predicates.
    bool CanAim() const;
    // Depends on the current value of aiming, so CanAim has to be evaluated first.
    bool CanRun() const;
    // Tests the action flags only; ammunition and the shot interval are checked separately by the
    // callers.
    bool CanFire() const;
    bool CanReload() const;
    bool CanThrowGrenade() const;
    bool CanChangeWeapon() const;
    bool Dead() const;
    bool HasAmmo() const;
    bool ShotIntervalPassed() const;
    // Clears a bolt stuck for 2 s (touch handlers).
    void BoltRelease();

    // Expects a held, loaded weapon and an elapsed shot interval.
    void Fire();
    void FireEmpty();
    // Asks no predicate, which lets the automatic reload use it; handlers must call CanReload
    // themselves.
    void PlayReload();
    void PlayGrenadeThrow();
    void TryInventoryChange(int target);
    void SetHolstered(bool value);
    void UpdateAnimator();
    void PlayerRevival();
    // Nothing lowers the flag again, so the cursor stays free for the rest of this character's
    // life. The event's numbers are not needed.
    void OnLevelEnd(int, int) { levelEnded_ = true; }
    engine::Routine ReloadAfter(float delay);

    void Listen(bool on);
    // May be null, so callers test it before use.
    engine::Animator* Arms() const { return characterAnimator.get(); }

    // One pointer for all instances; inline lets the static member be defined in the header.
    static inline engine::Ref<engine::Transform> playerTransform_;

    engine::Ref<PlayerDamage> _damage;
    engine::Ref<kits::rig::MovementBehaviour> movementBehaviour;
    // Set together with the animator controller and layer indices, so that a shot plays on the
    // layers of the weapon being held.
    engine::Ref<kits::rig::WeaponBehaviour> equippedWeapon;
    engine::Ref<kits::rig::WeaponAttachmentManagerBehaviour> weaponAttachmentManager;
    engine::Ref<kits::rig::ScopeBehaviour> equippedWeaponScope;
    engine::Ref<kits::rig::MagazineBehaviour> equippedWeaponMagazine;
    // Results recomputed by each Update of a living character; wasAiming holds the previous
    // frame's value so that the scope is told only of changes.
    bool aiming = false, wasAiming = false, running = false;
    // What the player asks for, kept apart from what is allowed, so that a held button takes
    // effect again when a blocking action ends.
    bool holdingButtonAim = false, holdingButtonRun = false, holdingButtonFire = false;
    // The first is the pose wanted, the second says that a holster clip is still running. With
    // both up the weapon is on its way down; with only the first it is put away.
    bool holstered = false, holstering = false;
    // One flag for each action in progress. A new one needs a clip event to lower it and a place
    // in the predicates it should block.
    bool reloading = false, inspecting = false, throwingGrenade = false, meleeing = false, bolting = false;
    // Minus infinity makes the elapsed time infinite, so the first shot passes for any positive
    // rate of fire.
    float lastShotTime = -engine::Mathf::Infinity;
    // Counts shots within one trigger hold and returns to zero on press and release.
    std::int32_t shotsFired = 0;
    float aimingAlpha = 0;
    // Stored after the lock gate and the scope's scaling, so the rig can use them as they are.
    engine::Vector2 axisMovement, axisLook;
    std::int32_t grenadeCount = 0;
    bool tutorialTextVisible = false;
    bool levelEnded_ = false;
    // Minus one until the layers are looked up by name, in Start or when a weapon is set up.
    int layerHolster = -1, layerActions = -1, layerOverlay = -1;
    // Not owned: the pointers are valid only as long as the input system they came from.
    std::vector<engine::InputAction*> listening_;
    // Compared with the current system but never dereferenced, because it may point to one that is
    // already gone.
    engine::InputSystem* listeningTo_ = nullptr;
};

} // namespace game
