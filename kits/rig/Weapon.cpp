/*
 * Carries a shot from the trigger to its effects: Fire checks that a shot is possible, spends a
 * round, plays the flash and sound, reports the noise, then hands each pellet to the shared
 * ShotSpawner. Attachments are looked up afresh at each use, so a change in the manager takes
 * effect at once. Reload only plays its animation and sound, while FillAmmunition changes the
 * count and SetSlideBack moves the slide, so a reload needs all three from its caller. Casings
 * come from a pool built once and reused in turn.
 */
#include "kits/rig/Weapon.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "kits/rig/Casing.h"
#include "kits/rig/CharacterBehaviour.h"
#include "kits/rig/MagazineBehaviour.h"
#include "kits/rig/MuzzleBehaviour.h"
#include "kits/rig/Noise.h"
#include "kits/rig/ScopeBehaviour.h"
#include "kits/rig/ShotSpawner.h"
#include "kits/rig/WeaponAttachmentManagerBehaviour.h"

#include <algorithm>

namespace kits::rig {

namespace {
// The owned flag tells a spawner set without an owner, which stays until replaced, from one whose
// owner has been destroyed; the reference is empty in both cases.
struct SpawnerSlot {
    ShotSpawner* spawner = nullptr;
    engine::Ref<engine::Object> owner;
    bool owned = false;
};
SpawnerSlot& Slot() {
    static SpawnerSlot slot;
    return slot;
}
} // namespace

void Weapon::SetShotSpawner(ShotSpawner* spawner, const engine::Object* owner) {
    SpawnerSlot& slot = Slot();
    slot.spawner = spawner;
    slot.owner = const_cast<engine::Object*>(owner);
    slot.owned = owner != nullptr;
}

ShotSpawner* Weapon::GetShotSpawner() {
    SpawnerSlot& slot = Slot();
    // The owner's end is noticed here, on the next request, so callers must ask each time and not
    // keep the pointer.
    if (slot.owned && !slot.owner) {
        slot.spawner = nullptr;
        slot.owned = false;
    }
    return slot.spawner;
}

void Weapon::Awake() {
    if (!animator) animator = GetComponent<engine::Animator>();
    if (!attachmentManager) attachmentManager = GetComponent<WeaponAttachmentManagerBehaviour>();
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    if (slide) slideRest_ = slide->localPosition();
    // Must follow the manager lookup above, because the total may come from a magazine the manager
    // supplies. The weapon starts full.
    ammunitionCurrent_ = GetAmmunitionTotal();
}

void Weapon::Start() { MakeCasings(); }

void Weapon::OnDestroy() {
    // With no current world there is nothing to destroy the shells through, so they are left
    // alone.
    if (!engine::World::current()) return;
    for (const auto& c : casings_)
        if (Casing* casing = c.get()) engine::Destroy(casing->gameObject());
    casings_.clear();
}

// Runs from Start or from the first EjectCasing, whichever comes first. The flag is set before the
// checks, so a missing or unsuitable template is not tried again.
void Weapon::MakeCasings() {
    if (casingsMade_) return;
    casingsMade_ = true;
    if (!casingTemplate || casingPoolSize <= 0) return;
    casings_.reserve(static_cast<size_t>(casingPoolSize));
    for (int i = 0; i < casingPoolSize; ++i) {
        engine::GameObject* made =
            engine::Instantiate(*casingTemplate, transform()->position(), transform()->rotation());
        Casing* casing = made ? made->GetComponent<Casing>() : nullptr;
        if (!casing) {
            engine::Log::Error("Weapon on " + gameObject()->path() + ": casingTemplate " + casingTemplate->name() +
                               " has no Casing");
            // The object without a Casing would otherwise stay in the world, as the pool never
            // holds it.
            if (made) engine::Destroy(made);
            return;
        }
        casings_.emplace_back(casing);
    }
}

int Weapon::GetAmmunitionTotal() const {
    if (const MagazineBehaviour* m = GetMagazine()) return m->GetAmmunitionTotal();
    return ammunitionTotal;
}

engine::Animator* Weapon::GetAnimator() const { return animator.get(); }

WeaponAttachmentManagerBehaviour* Weapon::GetAttachmentManager() const { return attachmentManager.get(); }

MuzzleBehaviour* Weapon::GetMuzzle() const {
    if (const auto* manager = attachmentManager.get())
        if (MuzzleBehaviour* m = manager->GetEquippedMuzzle(); engine::IsAlive(m)) return m;
    return muzzle.get();
}

// The order is the fitted scope, the manager's built-in sight, then the weapon's own; one that is
// no longer alive is passed over.
ScopeBehaviour* Weapon::GetScope() const {
    if (const auto* manager = attachmentManager.get()) {
        if (ScopeBehaviour* s = manager->GetEquippedScope(); engine::IsAlive(s)) return s;
        if (ScopeBehaviour* s = manager->GetEquippedScopeDefault(); engine::IsAlive(s)) return s;
    }
    return scope.get();
}

MagazineBehaviour* Weapon::GetMagazine() const {
    if (const auto* manager = attachmentManager.get())
        if (MagazineBehaviour* m = manager->GetEquippedMagazine(); engine::IsAlive(m)) return m;
    return magazine.get();
}

float Weapon::GetFieldOfViewMultiplierAimWeapon() const {
    const ScopeBehaviour* s = GetScope();
    return fieldOfViewMultiplierAimWeapon * (s ? s->GetFieldOfViewMultiplierAimWeapon() : 1.0f);
}

CharacterBehaviour* Weapon::Character() const { return GetComponentInParent<CharacterBehaviour>(true); }

// Every refusal comes before the first change of state, so a refused call costs no round and makes
// no sound.
void Weapon::Fire(float spreadMultiplier) {
    MuzzleBehaviour* m = GetMuzzle();
    CharacterBehaviour* character = Character();
    engine::Camera* camera = character ? character->GetCameraWorld() : nullptr;
    if (!m || !engine::IsAlive(camera) || ammunitionCurrent_ <= 0) return;
    // The same test the character makes, on the same clock, so that both agree on every shot.
    const float now = engine::Time::time();
    // 300 rounds a minute gives 0.2 seconds. A rate of zero or less gives Infinity, which no
    // elapsed time exceeds, so even the first shot is refused.
    const float interval =
        roundsPerMinutes > 0 ? 60.0f / static_cast<float>(roundsPerMinutes) : engine::Mathf::Infinity;
    if (!(now - lastShotTime_ > interval)) return;
    lastShotTime_ = now;

    if (engine::Animator* a = animator.get(); a && a->runtimeAnimatorController) a->Play("Fire", 0, 0);
    // The total also caps the result, in case a smaller magazine was fitted since the last fill:
    // 30 rounds with a total of 10 become 10, not 29.
    ammunitionCurrent_ = std::max(0, std::min(ammunitionCurrent_ - 1, GetAmmunitionTotal()));
    if (ammunitionCurrent_ == 0) SetSlideBack(1);

    m->Effect();
    const engine::AudioClip* report = m->GetAudioClipFire();
    PlaySound(report ? report : audioClipFire);

    engine::Transform* socket = m->GetSocket();
    const engine::Vector3 muzzlePosition = socket ? socket->position() : transform()->position();
    engine::Transform* shooter = character->transform();
    Noise::Made()(muzzlePosition, hearingRadius, shooter);

    ShotSpawner* spawner = GetShotSpawner();
    // The round is already spent and the noise reported by now; without a spawner only the pellets
    // are left out.
    if (!spawner) return;
    engine::Transform* view = camera->transform();
    const engine::Vector3 eyes = view->position();
    const engine::Vector3 aim = view->eulerAngles();
    for (int i = 0; i < shotCount; ++i) {
        // Each pellet draws its own offset, at most spread times multiplier long: 0.25 at the
        // defaults. Its z is dropped in the view's space before it is turned to world space and
        // added to the camera's Euler angles.
        engine::Vector3 turn = engine::Random::insideUnitSphere() * (spread * spreadMultiplier);
        turn.z = 0;
        turn = view->TransformDirection(turn);
        Shot shot;
        shot.origin = eyes;
        shot.rotation = engine::Quaternion::Euler(aim + turn);
        shot.direction = shot.rotation * engine::Vector3::forward();
        shot.muzzle = muzzlePosition;
        shot.impulse = projectileImpulse;
        shot.bullet = prefabProjectile.get();
        shot.shooter = shooter;
        shot.weapon = this;
        spawner->SpawnShot(shot);
    }
}

// The ammunition count is only read here. A cycled reload picks its animation even when empty, but
// an empty weapon still prefers the empty-reload sound if it has one.
void Weapon::Reload() {
    const bool empty = !HasAmmunition();
    if (engine::Animator* a = animator.get(); a && a->runtimeAnimatorController)
        a->Play(cycledReload ? "Reload Open" : empty ? "Reload Empty" : "Reload", 0, 0);
    const engine::AudioClip* clip = empty && audioClipReloadEmpty ? audioClipReloadEmpty : audioClipReload;
    PlaySound(clip);
}

void Weapon::FillAmmunition(int amount) {
    const int total = GetAmmunitionTotal();
    const int before = ammunitionCurrent_;
    // Zero means fill up. Otherwise the amount is added within 0 and the total: 8 plus 5 with a
    // total of 10 gives 10.
    ammunitionCurrent_ = amount == 0 ? total : std::clamp(ammunitionCurrent_ + amount, 0, total);
    // The insert sound needs a positive amount that really added something, so a full weapon and a
    // fill by zero stay silent.
    if (amount > 0 && ammunitionCurrent_ > before) PlaySound(audioClipInsert);
}

void Weapon::SetSlideBack(int back) {
    slideBack_ = back != 0;
    // Always measured from the rest position taken in Awake, so repeated calls do not push the
    // slide further.
    if (engine::Transform* s = slide.get()) s->SetLocalPosition(slideBack_ ? slideRest_ + slideBackOffset : slideRest_);
}

void Weapon::EjectCasing() {
    // Builds the pool now if a shell is thrown before Start has run.
    MakeCasings();
    if (casings_.empty()) return;
    // The oldest shell goes again: with a pool longer than a shell's life none is cut short.
    Casing* casing = nullptr;
    // Shells destroyed meanwhile are skipped, and one full round of the pool ends the search if
    // none is left. With six shells the index goes from 5 back to 0.
    for (size_t tries = 0; tries < casings_.size() && !casing; ++tries) {
        casing = casings_[nextCasing_].get();
        nextCasing_ = (nextCasing_ + 1) % casings_.size();
    }
    if (!casing) return;
    const engine::Transform* socket = casingSocket ? casingSocket.get() : transform();
    // The velocity is authored in the socket's space, so it is turned to world space here.
    casing->Eject(socket->position(), socket->rotation(), socket->TransformDirection(casingVelocity));
}

void Weapon::PlayFireEmpty() { PlaySound(audioClipFireEmpty); }

void Weapon::PlaySound(const engine::AudioClip* clip) {
    engine::AudioSource* source = audioSource.get();
    // A missing clip, or a missing or disabled source, means silence, so callers pass their clips
    // unchecked.
    if (clip && source && source->isActiveAndEnabled()) source->PlayOneShot(clip);
}

} // namespace kits::rig
