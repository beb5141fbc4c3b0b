/*
 * Drives the character through a handful of flags. Touch widgets and input actions arrive through
 * separate handlers that share the same predicates and private actions, and an action raises its
 * flag and starts a clip on the arms. The clip's end event lowers the flag again, and until then
 * the predicates refuse conflicting actions. Update derives aiming and running from the held
 * buttons, fires automatic weapons and feeds the animator. Weapon actions need RefreshWeaponSetup
 * to have run first, since it sets the held weapon, the arms' controller and the layer indices
 * that go with it.
 */
#include "game/player/Character.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameFlowEvents.h"
#include "game/core/SceneContextState.h"
#include "game/player/Player.h"
#include "game/player/PlayerAmmunition.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr const char* kFire = "Fire";
constexpr const char* kFireEmpty = "Fire Empty";

// The animator's damped set, skipped for parameters the controller does not have.
void Damp(engine::Animator* a, const char* name, float value, float dampTime) {
    // Damping makes the parameter approach its target over several frames, so Update can read
    // "Aiming" back as a ramp between 0 and 1.
    a->SetFloat(name, value, dampTime, engine::Time::deltaTime());
}

// Null when there is no player instance, so callers test the result before reading a count.
PlayerAmmunition* Stocks() {
    Player* p = Player::Instance();
    return p ? p->PlayerAmmunition() : nullptr;
}

} // namespace

// Creation, start, listening

void Character::Awake() {
    // Shared by all characters: the last one to wake is the one checkpoints and projectiles see.
    playerTransform_ = transform();
    movementBehaviour = GetComponent<kits::rig::MovementBehaviour>();
    _damage = GetComponent<PlayerDamage>();
    // A health component assigned beforehand wins over the one on this object.
    if (!_health) _health = GetComponent<PlayerHealth>();
    if (_health) _health->RespawnEvent.Add(this, &Character::PlayerRevival);
    GameFlowEvents::LevelEnd.Add(this, &Character::OnLevelEnd);
}

void Character::Start() {
    // A template copy cannot point at the scene's HUD: it finds the scene's damage display.
    if (!_hudDamageManager) _hudDamageManager = engine::FindObjectOfType<kits::hud::HudDamageDisplay>(true);
    // Only the number reported to the rig. Whether a throw is allowed depends on the profile's
    // stock, see CanThrowGrenade.
    grenadeCount = grenadeTotal;
    // Nor at the scene's touch HUD: it finds the touch widgets too. A touch run keeps the cursor free.
    if (!touchFireButton) touchFireButton = engine::FindObjectOfType<FireButton>(true);
    if (!touchMovePad) touchMovePad = engine::FindObjectOfType<TouchScreenHandling>(true);
    if (!touchLookPad) touchLookPad = engine::FindObjectOfType<TouchLookPad>(true);
    // With the flag cleared, LateUpdate returns at once and leaves the system cursor alone.
    if (engine::InputSystem* input = engine::InputSystem::current(); input && input->touchMode())
        lockCursorWhilePlaying = false;
    // OnTryFire has a touch and a desktop overload, so the cast picks the one that takes the
    // widget's int state. The two pads below need the same.
    if (touchFireButton)
        touchFireButton->Click.AddListener(this, static_cast<void (Character::*)(int)>(&Character::OnTryFire));
    if (touchMovePad)
        touchMovePad->OnMove.AddListener(this, static_cast<void (Character::*)(engine::Vector2)>(&Character::OnMove));
    if (touchLookPad)
        touchLookPad->OnLook.AddListener(this, static_cast<void (Character::*)(engine::Vector2)>(&Character::OnLook));
    if (knife) knife->SetActive(false);
    // These indices hold for the controller the arms have now; RefreshWeaponSetup looks them up
    // again when a weapon brings its own.
    if (engine::Animator* a = Arms()) {
        layerHolster = a->GetLayerIndex("Layer Holster");
        layerActions = a->GetLayerIndex("Layer Actions");
        layerOverlay = a->GetLayerIndex("Layer Overlay");
    }
}

void Character::OnEnable() { Listen(true); }
void Character::OnDisable() { Listen(false); }

void Character::OnDestroy() {
    // A newer character may have taken the shared pointer already, so it is cleared only while it
    // still points here.
    if (playerTransform_.get() == transform()) playerTransform_ = nullptr;
}

// Drops the current listeners before adding new ones, so calling it twice with true does not make
// a press arrive twice.
void Character::Listen(bool on) {
    // Actions belong to their input system; one already gone took its listeners with it.
    if (engine::InputSystem::current() != listeningTo_) listening_.clear();
    for (engine::InputAction* action : listening_) {
        action->started.RemoveAll(this);
        action->performed.RemoveAll(this);
        action->canceled.RemoveAll(this);
    }
    listening_.clear();
    if (!on || inputMap.empty()) return;
    engine::InputSystem* input = engine::InputSystem::current();
    if (!input) return;
    // Remembered so that the next call can tell whether the stored action pointers still belong to
    // a living system.
    listeningTo_ = input;
    engine::InputActionMap* map = input->FindMap(inputMap);
    // An action of the character's map, or of that name in any other map (the extra bindings).
    auto bind = [&](const char* name, void (Character::*handler)(const Context&)) {
        engine::InputAction* action = map ? map->FindAction(name) : nullptr;
        if (!action) action = input->FindAction(name);
        if (!action) return;
        // All three phases reach the same handler, and one press reports more than one of them.
        // Each handler therefore has to test the phase, or a single press would act twice.
        action->started.Add(this, handler);
        action->performed.Add(this, handler);
        action->canceled.Add(this, handler);
        listening_.push_back(action);
    };
    using H = void (Character::*)(const Context&);
    // Names that also have a touch overload need the cast to select the Context version; the
    // others bind directly.
    bind("Fire", static_cast<H>(&Character::OnTryFire));
    bind("Reload", static_cast<H>(&Character::OnTryPlayReload));
    bind("Inspect", &Character::OnTryInspect);
    bind("Aim", static_cast<H>(&Character::OnTryAiming));
    bind("Holster", &Character::OnTryHolster);
    bind("Grenade", static_cast<H>(&Character::OnTryThrowGrenade));
    bind("Melee", &Character::OnTryMelee);
    bind("Run", &Character::OnTryRun);
    bind("Jump", static_cast<H>(&Character::OnTryJump));
    bind("NextWeapon", static_cast<H>(&Character::OnTryInventoryNext));
    bind("NextWeaponKey", static_cast<H>(&Character::OnTryInventoryNext));
    bind("PreviousWeapon", &Character::OnTryInventoryPrevious);
    bind("Crouch", &Character::OnTryCrouch);
    bind("AidPack", &Character::OnTryUseAIDPack);
    bind("LockCursor", &Character::OnLockCursor);
    bind("Move", static_cast<H>(&Character::OnMove));
    bind("Look", static_cast<H>(&Character::OnLook));
    bind("Tutorial", &Character::OnUpdateTutorial);
}

// State the rig reads

bool Character::IsLowered() const { return lowerWeapon && lowerWeapon->IsLowered(); }
bool Character::IsCrouching() const { return movementBehaviour && movementBehaviour->IsCrouching(); }
// Reload, melee, holster and similar handlers use this as their gate. The fire handlers ask only
// whether the character is dead.
bool Character::IsCursorLocked() const { return GameFlowEvents::IsLocked(); }
// Without a PlayerDamage component the character counts as alive.
bool Character::Dead() const { return _damage && _damage->IsDead; }
bool Character::HasAmmo() const { return equippedWeapon && equippedWeapon->HasAmmunition(); }

// The rate is in shots per minute, so 600 gives a gap of 60 / 600 = 0.1 s. A rate of zero or less
// refuses every shot and keeps the division valid. The first shot passes because lastShotTime
// starts at minus infinity.
bool Character::ShotIntervalPassed() const {
    if (!equippedWeapon) return false;
    const int rate = equippedWeapon->GetRateOfFire();
    if (rate <= 0) return false;
    return engine::Time::time() - lastShotTime > 60.0f / static_cast<float>(rate);
}

// Predicates

bool Character::CanAim() const {
    // Update asks this every frame, so a button kept down through a melee or grenade clip brings
    // the aim back when the clip ends.
    if (holstered || inspecting || meleeing || throwingGrenade || holstering) return false;
    return !reloading || (equippedWeapon && equippedWeapon->CanReloadAimed());
}

// Reads aiming, which Update must have refreshed earlier in the same frame.
bool Character::CanRun() const {
    if (inspecting || bolting || IsCrouching() || meleeing || throwingGrenade || reloading || aiming) return false;
    if (holdingButtonFire && HasAmmo()) return false;
    // Running needs some forward input. In the check below x = -1 gives a difference of 0 and is
    // refused, while a diagonal x of 0.7 gives 0.3 and passes.
    if (!(axisMovement.y > 0)) return false;
    // Fully sideways never runs.
    return std::fabs(std::fabs(axisMovement.x) - 1.0f) >= 0.01f;
}

// Also the base gate for inspecting, melee and grenade throws, so a flag added here blocks those
// as well.
bool Character::CanFire() const {
    return !(holstered || holstering || meleeing || throwingGrenade || reloading || bolting || inspecting);
}

bool Character::CanReload() const {
    if (reloading || meleeing || bolting || throwingGrenade || inspecting) return false;
    if (!equippedWeapon) return false;
    // A full weapon is refused unless it declares that it can reload when full.
    return !(equippedWeapon->IsFull() && !equippedWeapon->CanReloadWhenFull());
}

bool Character::CanThrowGrenade() const {
    if (!CanFire()) return false;
    PlayerAmmunition* stocks = Stocks();
    return stocks && stocks->GrenadeCount() != 0;
}

// Being holstered is no obstacle: Equip then skips the holster clip and goes straight to the swap.
bool Character::CanChangeWeapon() const {
    return !(holstering || meleeing || throwingGrenade || reloading || bolting || inspecting);
}

void Character::BoltRelease() {
    // Counted from the last shot: after a shot at 10 s, a press at 11.5 s changes nothing and one
    // at 12 s frees the bolt. Going through AnimationEndedBolt resets the animator's bool together
    // with the flag.
    if (bolting && engine::Time::time() - lastShotTime >= 2.0f) AnimationEndedBolt();
}

// Frame

void Character::Update() {
    if (Dead()) return;
    // Aiming comes first because CanRun refuses while aiming, and it must see this frame's value.
    aiming = holdingButtonAim && CanAim();
    running = holdingButtonRun && CanRun();
    // The scope hears only about changes; wasAiming is stored at the end of the frame for this
    // comparison.
    if (aiming != wasAiming && equippedWeaponScope) {
        if (aiming) equippedWeaponScope->OnAim();
        else equippedWeaponScope->OnAimStop();
    }
    // Automatic weapons fire from here, at most once per frame. Waiting for the shot interval
    // keeps shotsFired, while a blocked action, an empty magazine or a non-automatic weapon resets
    // it.
    if (holdingButtonFire) {
        if (CanFire() && HasAmmo() && equippedWeapon->IsAutomatic()) {
            if (ShotIntervalPassed()) Fire();
        } else {
            shotsFired = 0;
        }
    }
    UpdateAnimator();
    // Read after UpdateAnimator has set the damped value, so the weapon camera zooms in step with
    // the arms.
    if (engine::Animator* a = Arms()) aimingAlpha = a->GetFloat("Aiming");
    if (cameraDepth) {
        const float multiplier = equippedWeapon ? equippedWeapon->GetFieldOfViewMultiplierAimWeapon() : 1.0f;
        const float alpha = std::clamp(aimingAlpha, 0.0f, 1.0f);
        // Blends from the plain to the aimed field of view: 55 with a multiplier of 0.8 and alpha
        // 0.5 gives 55 + (44 - 55) * 0.5 = 49.5.
        cameraDepth->fieldOfView = fieldOfViewWeapon + (fieldOfViewWeapon * multiplier - fieldOfViewWeapon) * alpha;
    }
    wasAiming = aiming;
}

void Character::LateUpdate() {
    if (!lockCursorWhilePlaying) return;
    // The death screen, the settings panel (the pause) and the level-end panel need the pointer.
    const bool playing = !Dead() && !levelEnded_ && engine::Time::timeScale() > 0;
    // Set again every frame, so the lock returns by itself once the pause ends or the character is
    // revived.
    engine::Cursor::SetLockState(playing ? engine::CursorLockMode::Locked : engine::CursorLockMode::None);
    engine::Cursor::SetVisible(!playing);
}

void Character::UpdateAnimator() {
    engine::Animator* a = Arms();
    // The controller comes from the held weapon, so there may be none before the first
    // RefreshWeaponSetup.
    if (!a || !a->runtimeAnimatorController) return;
    // Ends a reload loop once no round is missing: 8 current of 8 total leaves 0. The weapon's own
    // animator is told too, if it is a different one and has the parameter.
    if (a->GetBool("Reloading") && equippedWeapon &&
        equippedWeapon->GetAmmunitionTotal() - equippedWeapon->GetAmmunitionCurrent() <= 0) {
        a->SetBool("Reloading", false);
        if (engine::Animator* own = equippedWeapon->GetAnimator(); own && own != a && own->HasParameter("Reloading"))
            own->SetBool("Reloading", false);
    }
    // Backward input is clamped to zero, so only forward movement leans the arms.
    Damp(a, "Leaning Forward", std::clamp(axisMovement.y, 0.0f, 1.0f), 0.5f);
    // The two axes are summed and capped, so a diagonal of 0.7 and 0.7 counts as 1, not 1.4.
    Damp(a, "Movement", std::min(std::fabs(axisMovement.x) + std::fabs(axisMovement.y), 1.0f), dampTimeLocomotion);
    a->SetFloat("Aiming Speed Multiplier", aimingSpeedMultiplier);
    Damp(a, "Turning", std::fabs(axisLook.x), dampTimeTurning);
    Damp(a, "Horizontal", axisMovement.x, dampTimeLocomotion);
    Damp(a, "Vertical", axisMovement.y, dampTimeLocomotion);
    Damp(a, "Aiming", aiming ? 1.0f : 0.0f, dampTimeAiming);
    // Without a movement component the character counts as airborne, and the locomotion play rate
    // fades to zero.
    const bool grounded = movementBehaviour && movementBehaviour->IsGrounded();
    Damp(a, "Play Rate Locomotion", grounded ? 1.0f : 0.0f, 0.2f);
    if (movementBehaviour) {
        Damp(a, "Play Rate Locomotion Forward", movementBehaviour->GetMultiplierForward(), 0.2f);
        Damp(a, "Play Rate Locomotion Sideways", movementBehaviour->GetMultiplierSideways(), 0.2f);
        Damp(a, "Play Rate Locomotion Backwards", movementBehaviour->GetMultiplierBackwards(), 0.2f);
    }
    // The bools switch at once, while the damped floats above take several frames to follow.
    a->SetBool("Aim", aiming);
    a->SetBool("Running", running);
    a->SetBool("Crouching", IsCrouching());
}

// Actions

void Character::Fire() {
    // Checks nothing itself: callers must have made sure of a held weapon with ammunition, CanFire
    // and the shot interval.
    ++shotsFired;
    lastShotTime = engine::Time::time();
    const float spread = aiming && equippedWeaponScope ? equippedWeaponScope->GetMultiplierSpread() : 1.0f;
    equippedWeapon->Fire(spread);
    if (engine::Animator* a = Arms()) a->CrossFadeInFixedTime(kFire, 0.05f, layerOverlay);
    // Ammunition is asked after the shot, so the bolt is worked only if a round is left. While
    // bolting is up, CanFire and CanReload refuse.
    if (equippedWeapon->IsBoltAction() && equippedWeapon->HasAmmunition()) {
        bolting = true;
        if (engine::Animator* a = Arms()) a->SetBool("Bolt Action", true);
    }
    if (!equippedWeapon->HasAmmunition() && equippedWeapon->GetAutomaticallyReloadOnEmpty())
        StartCoroutine(ReloadAfter(equippedWeapon->GetAutomaticallyReloadOnEmptyDelay()));
}

void Character::FireEmpty() {
    // A dry trigger pull restarts the shot interval but is not counted in shotsFired.
    lastShotTime = engine::Time::time();
    if (engine::Animator* a = Arms()) a->CrossFadeInFixedTime(kFireEmpty, 0.05f, layerOverlay);
}

engine::Routine Character::ReloadAfter(float delay) {
    co_await engine::WaitForSeconds(delay);
    // The automatic reload does not ask the predicates.
    PlayReload();
}

void Character::PlayReload() {
    if (!equippedWeapon) return;
    // A cycled reload takes its own state whatever is loaded; otherwise the choice depends on
    // whether any ammunition is left.
    const char* state = equippedWeapon->HasCycledReload() ? "Reload Open"
                        : equippedWeapon->HasAmmunition() ? "Reload"
                                                          : "Reload Empty";
    if (engine::Animator* a = Arms()) a->Play(state, layerActions, 0);
    // Stays up until the clip's AnimationEndedReload or a revival lowers it.
    reloading = true;
    equippedWeapon->Reload();
}

void Character::PlayGrenadeThrow() {
    // This only starts the clips. The grenade itself appears, and the stock is spent, when the
    // clip calls Grenade().
    throwingGrenade = true;
    if (engine::Animator* a = Arms()) {
        a->CrossFadeInFixedTime("Grenade Throw", 0.15f, a->GetLayerIndex("Layer Actions Arm Left"));
        a->CrossFadeInFixedTime("Grenade Throw", 0.05f, a->GetLayerIndex("Layer Actions Arm Right"));
    }
}

void Character::SetHolstered(bool value) {
    // Sets the pose alone; callers that must wait for the clip raise holstering themselves.
    holstered = value;
    if (engine::Animator* a = Arms()) a->SetBool("Holstered", holstered);
}

// Touch entries

void Character::OnTryFire(int state) {
    if (Dead()) return;
    switch (state) {
    case 0:
        holdingButtonFire = true;
        shotsFired = 0;
        break;
    case 1:
        // Must come before CanFire, which refuses while bolting; a bolt freed here lets this same
        // call fire.
        BoltRelease();
        if (!CanFire() || !equippedWeapon) break;
        // Since the held state repeats, a non-automatic weapon keeps firing at its shot interval
        // while the finger stays down. An automatic one is left to Update.
        if (!equippedWeapon->HasAmmunition()) FireEmpty();
        else if (!equippedWeapon->IsAutomatic() && ShotIntervalPassed()) Fire();
        break;
    case 2:
        holdingButtonFire = false;
        shotsFired = 0;
        break;
    default: break;
    }
}

void Character::OnTryPlayReload() {
    if (!IsCursorLocked()) return;
    BoltRelease();
    if (CanReload()) PlayReload();
}

void Character::OnTryAiming() {
    // A tap flips the flag and copies it to the button: from the default false the first tap aims
    // and the second lowers the weapon.
    holdToAim = !holdToAim;
    holdingButtonAim = holdToAim;
}

void Character::OnTryThrowGrenade() {
    if (!IsCursorLocked()) return;
    BoltRelease();
    if (CanThrowGrenade()) PlayGrenadeThrow();
}

void Character::OnTryJump() {
    if (IsCursorLocked() && movementBehaviour) movementBehaviour->Jump();
}

void Character::OnTryInventoryNext() {
    if (!IsCursorLocked() || !inventory) return;
    const int target = inventory->GetNextIndex();
    // Has to precede TryInventoryChange, because CanChangeWeapon refuses while bolting.
    BoltRelease();
    TryInventoryChange(target);
}

void Character::OnMove(engine::Vector2 value) {
    if (Dead()) {
        axisMovement = {};
        return;
    }
    axisMovement = value;
    // The pad doubles as the run button: pushed forward to 0.6 or more it asks for a run, at 0.59
    // it walks. CanRun still has the last word.
    holdingButtonRun = value.y >= 0.6f;
}

void Character::OnLook(engine::Vector2 value) {
    if (Dead()) {
        axisLook = {};
        return;
    }
    axisLook = IsCursorLocked() ? value : engine::Vector2{};
    // Aiming through a scope scales both axes: a look of (2, 1) with a multiplier of 0.5 becomes
    // (1, 0.5).
    if (equippedWeapon && equippedWeaponScope && aiming) {
        const float m = equippedWeaponScope->GetMultiplierMouseSensitivity();
        axisLook = {axisLook.x * m, axisLook.y * m};
    }
}

// Desktop entries

void Character::OnTryFire(const Context& context) {
    if (Dead()) return;
    if (context.started()) {
        holdingButtonFire = true;
        shotsFired = 0;
    } else if (context.performed()) {
        // The button was already marked as held by the started phase, so an automatic weapon needs
        // no shot here; Update fires it.
        if (!CanFire() || !equippedWeapon) return;
        if (!equippedWeapon->HasAmmunition()) FireEmpty();
        else if (!equippedWeapon->IsAutomatic()) {
            if (ShotIntervalPassed()) Fire();
        } else {
            shotsFired = 0;
        }
    } else if (context.canceled()) {
        holdingButtonFire = false;
        shotsFired = 0;
    }
}

void Character::OnTryPlayReload(const Context& context) {
    if (IsCursorLocked() && CanReload() && context.performed()) PlayReload();
}

void Character::OnTryInspect(const Context& context) {
    if (!IsCursorLocked() || !CanFire() || !context.performed()) return;
    // Blocks firing, aiming, reloading and weapon changes until AnimationEndedInspect.
    inspecting = true;
    if (engine::Animator* a = Arms()) a->CrossFadeInFixedTime("Inspect", 0, layerActions);
}

// A desktop button that is either held (down while pressed) or toggled (each press flips it).
static void HoldOrToggle(bool hold, const engine::InputAction::CallbackContext& context, bool& down) {
    // Hold mode ignores performed, and toggle mode ignores started and canceled, so a press
    // changes the flag once in either mode.
    if (hold) {
        if (context.started()) down = true;
        if (context.canceled()) down = false;
    } else if (context.performed()) {
        down = !down;
    }
}

void Character::OnTryAiming(const Context& context) {
    if (IsCursorLocked()) HoldOrToggle(holdToAim, context, holdingButtonAim);
}

void Character::OnTryHolster(const Context& context) {
    if (!IsCursorLocked() || meleeing || throwingGrenade || reloading || bolting || inspecting) return;
    // A press reports started and then performed: only performed toggles, so one press is one
    // toggle (acting on both would put the weapon away and take it out again in the same frame).
    if (!context.performed()) return;
    SetHolstered(!holstered);
    // Keeps CanFire and CanChangeWeapon false until the clip reports AnimationEndedHolster.
    holstering = true;
}

void Character::OnTryThrowGrenade(const Context& context) {
    if (IsCursorLocked() && context.performed() && CanThrowGrenade()) PlayGrenadeThrow();
}

void Character::OnTryMelee(const Context& context) {
    if (!IsCursorLocked() || !context.performed() || !CanFire()) return;
    // Raised before the clips start and lowered by AnimationEndedMelee; the knife itself is shown
    // and hidden through SetActiveKnife.
    meleeing = true;
    if (engine::Animator* a = Arms()) {
        a->CrossFadeInFixedTime("Knife Attack", 0.05f, a->GetLayerIndex("Layer Actions Arm Left"));
        a->CrossFadeInFixedTime("Knife Attack", 0.05f, a->GetLayerIndex("Layer Actions Arm Right"));
    }
}

void Character::OnTryRun(const Context& context) {
    if (IsCursorLocked()) HoldOrToggle(holdToRun, context, holdingButtonRun);
}

void Character::OnTryJump(const Context& context) {
    if (IsCursorLocked() && context.performed() && movementBehaviour) movementBehaviour->Jump();
}

void Character::OnTryInventoryNext(const Context& context) {
    if (!IsCursorLocked() || !inventory || !context.performed()) return;
    int target = inventory->GetNextIndex();
    // Two-axis input carries a direction: (0, -1) selects the same index as the previous-weapon
    // action, and (0, 1) the next one. Plain buttons take the next.
    if (context.valueType() == engine::InputValueType::Vector2 && context.ReadValue<engine::Vector2>().y < 0)
        target = inventory->GetLastIndex();
    TryInventoryChange(target);
}

void Character::OnTryInventoryPrevious(const Context& context) {
    if (!IsCursorLocked() || !inventory || !context.performed()) return;
    TryInventoryChange(inventory->GetLastIndex());
}

void Character::OnTryCrouch(const Context& context) {
    if (!IsCursorLocked() || !movementBehaviour) return;
    // Crouching lasts as long as the button is held; the performed phase is ignored.
    if (context.started()) movementBehaviour->Crouch(true);
    if (context.canceled()) movementBehaviour->Crouch(false);
}

void Character::OnTryUseAIDPack(const Context& context) {
    if (context.performed()) UseAIDPack();
}

void Character::OnLockCursor(const Context& context) {
    if (context.performed()) GameFlowEvents::SettingsCall.Invoke(SceneContextState::IsLoadedData());
}

void Character::OnMove(const Context& context) {
    if (Dead()) {
        axisMovement = {};
        return;
    }
    // Release has to write zero explicitly, or the last direction would go on moving the
    // character.
    axisMovement = IsCursorLocked() && !context.canceled() ? context.ReadValue<engine::Vector2>() : engine::Vector2{};
}

void Character::OnLook(const Context& context) {
    // Shares the touch version, so the dead check, the lock gate and the scope's scaling apply to
    // both kinds of input.
    OnLook(context.canceled() ? engine::Vector2{} : context.ReadValue<engine::Vector2>());
}

void Character::OnUpdateTutorial(const Context& context) {
    // Started shows the text, canceled hides it, and performed leaves it as it was.
    tutorialTextVisible = context.started() || (!context.canceled() && tutorialTextVisible);
}

// Weapons

void Character::TryInventoryChange(int target) {
    // Choosing the weapon already held does nothing, and a change refused here is dropped, not
    // queued.
    if (!inventory || target == inventory->GetEquippedIndex() || !CanChangeWeapon()) return;
    StartCoroutine(Equip(target));
}

// Goes straight to Equip, without the predicate and same-index checks of TryInventoryChange.
void Character::StartEquip(int index) { StartCoroutine(Equip(index)); }

engine::Routine Character::Equip(int index) {
    if (!holstered) {
        holstering = true;
        SetHolstered(true);
        // AnimationEndedHolster ends this wait, so the weapon is swapped only once the holster
        // clip has finished. A holster clip without that event would leave the routine waiting.
        co_await engine::WaitUntil([this] { return !holstering; });
    }
    SetHolstered(false);
    if (engine::Animator* a = Arms()) a->Play("Unholster", layerHolster, 0);
    // The inventory must switch first, since RefreshWeaponSetup reads the weapon it reports as
    // equipped.
    if (inventory) inventory->Equip(index);
    RefreshWeaponSetup();
}

void Character::RefreshWeaponSetup() {
    kits::rig::WeaponBehaviour* held = inventory ? inventory->GetEquipped() : nullptr;
    // With no living weapon in the inventory, the previous setup is left as it is.
    if (!engine::IsAlive(held)) return;
    equippedWeapon = held;
    if (engine::Animator* a = Arms()) {
        // Each weapon supplies the controller for the arms, so the layer indices are looked up
        // after the assignment and not before.
        a->runtimeAnimatorController = held->GetAnimatorController();
        layerHolster = a->GetLayerIndex("Layer Holster");
        layerActions = a->GetLayerIndex("Layer Actions");
        layerOverlay = a->GetLayerIndex("Layer Overlay");
    }
    weaponAttachmentManager = held->GetAttachmentManager();
    if (weaponAttachmentManager) {
        // Scope and magazine are kept as references, so a later change of attachments needs
        // another call to take effect here.
        equippedWeaponScope = weaponAttachmentManager->GetEquippedScope();
        equippedWeaponMagazine = weaponAttachmentManager->GetEquippedMagazine();
    }
}

// Animation events

void Character::EjectCasing() {
    if (equippedWeapon) equippedWeapon->EjectCasing();
}

void Character::FillAmmunition(int) {
    // The clip's number is ignored; the weapon is given 0, as in PlayerRevival.
    if (equippedWeapon) equippedWeapon->FillAmmunition(0);
}

void Character::Grenade() {
    // The stock goes down at the moment of release, so a throw whose clip never gets this far
    // costs nothing.
    if (!grenadesUnlimited)
        if (Player* p = Player::Instance()) p->SpendGrenade();
    if (!_grenadeTemplate || !cameraDepth) return;
    // The grenade starts ahead of the weapon camera: with an offset of 1 and forward (0, 0, 1), an
    // eye at (0, 2, 0) spawns it at (0, 2, 1). VelocityChange sets its speed regardless of the
    // body's mass.
    engine::Transform* eye = cameraDepth->transform();
    const engine::Vector3 forward = eye->forward();
    engine::GameObject* grenade =
        engine::Instantiate(*_grenadeTemplate, eye->position() + forward * grenadeSpawnOffset, eye->rotation());
    if (grenade)
        if (auto* body = grenade->GetComponent<engine::Rigidbody>())
            body->AddForce(forward * grenadeThrowSpeed, engine::ForceMode::VelocityChange);
}

void Character::SetActiveMagazine(int active) {
    if (equippedWeaponMagazine) equippedWeaponMagazine->gameObject()->SetActive(active != 0);
}

void Character::AnimationEndedBolt() {
    // Called by the clip's event and by BoltRelease. Flag and animator bool are lowered together
    // so that the two agree.
    bolting = false;
    if (engine::Animator* a = Arms()) a->SetBool("Bolt Action", false);
}

void Character::SetSlideBack(int back) {
    if (equippedWeapon) equippedWeapon->SetSlideBack(back);
}

void Character::SetActiveKnife(int active) {
    if (knife) knife->SetActive(active != 0);
}

// Health

void Character::UseAIDPack() {
    // Returning at full health keeps a pack from being spent for nothing.
    if (Dead() || !_health || _health->CurrentHealth >= PlayerHealth::kMaxHealth) return;
    PlayerAmmunition* stocks = Stocks();
    if (!stocks || stocks->AIDPackCount() < 1) return;
    // The instance needs no test here, because Stocks() returns null without one.
    Player::Instance()->SpendAID();
    const int amount = _AIDPAck ? _AIDPAck->HealthAmount() : 0;
    // The clamp discards any surplus: with a maximum of 100, a pack of 50 used at 80 ends at 100.
    _health->CurrentHealth = std::clamp(_health->CurrentHealth + amount, 0, PlayerHealth::kMaxHealth);
    if (_hudDamageManager)
        _hudDamageManager->Setup(static_cast<float>(_health->CurrentHealth), PlayerHealth::kMaxHealth);
}

void Character::SetHealth(int health) {
    // Stores the number as given, without the clamp UseAIDPack applies, so the caller keeps it
    // between 0 and kMaxHealth.
    if (_health) _health->CurrentHealth = health;
    if (_hudDamageManager) _hudDamageManager->Setup(static_cast<float>(health), PlayerHealth::kMaxHealth);
}

void Character::PlayerRevival() {
    if (equippedWeapon) equippedWeapon->FillAmmunition(0);
    // A clip cut short by death may not send its end event, and a flag left up would block firing
    // and reloading after the respawn.
    reloading = false;
    bolting = false;
}

} // namespace game
