#pragma once
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Sprite.h"
#include "kits/rig/MagazineBehaviour.h"
#include "kits/rig/MuzzleBehaviour.h"
#include "kits/rig/ScopeBehaviour.h"
#include "kits/rig/WeaponAttachmentManagerBehaviour.h"
#include "kits/rig/WeaponBehaviour.h"

#include <memory>
#include <vector>

namespace kits::rig {

class Casing;
class CharacterBehaviour;
class ShotSpawner;

// A firearm: its magazine, rate and mode of fire, reload kind, spread and pellets, the shells it
// throws out, its sounds and the controller the arms play while it is held. The character is the
// CharacterBehaviour above it; shots leave from the character's world camera.
//
// Attachments come from the attachment manager on this object when there is one; without it, or
// for a kind it leaves empty, the weapon's own muzzle, sight and magazine are used.
class Weapon : public WeaponBehaviour {
public:
    // Firing
    bool automatic = false;
    bool boltAction = false;
    int roundsPerMinutes = 300;
    int shotCount = 1;    // pellets per cartridge
    float spread = 0.25f; // degrees of random turn of each pellet at multiplier 1
    float projectileImpulse = 400;
    std::shared_ptr<const engine::Template> prefabProjectile;
    float hearingRadius = 40; // metres at which enemies hear a shot
    // Reloading
    bool cycledReload = false;
    bool canReloadAimed = true;
    bool canReloadWhenFull = true;
    bool automaticReloadOnEmpty = false;
    float automaticReloadOnEmptyDelay = 0.25f;
    int ammunitionTotal = 10; // magazine size when no magazine component is in use
    // Aiming
    float fieldOfViewMultiplierAimWeapon = 0.8f;
    // Animation
    const engine::AnimatorController* controller = nullptr;
    engine::Ref<engine::Animator> animator; // the weapon's own; this object's when unset
    // Own attachments, used where the attachment manager gives none
    engine::Ref<WeaponAttachmentManagerBehaviour> attachmentManager; // this object's when unset
    engine::Ref<MuzzleBehaviour> muzzle;
    engine::Ref<ScopeBehaviour> scope;
    engine::Ref<MagazineBehaviour> magazine;
    // Slide locked back on an empty magazine
    engine::Ref<engine::Transform> slide;
    engine::Vector3 slideBackOffset{0, 0, -0.03f};
    // Casings
    std::shared_ptr<const engine::Template> casingTemplate;
    engine::Ref<engine::Transform> casingSocket; // this object when unset
    int casingPoolSize = 6;
    engine::Vector3 casingVelocity{2, 1.5f, 0}; // in the socket's space, metres per second
    // Sound
    engine::Ref<engine::AudioSource> audioSource; // this object's when unset
    const engine::AudioClip* audioClipFire = nullptr;
    const engine::AudioClip* audioClipFireEmpty = nullptr;
    const engine::AudioClip* audioClipReload = nullptr;
    const engine::AudioClip* audioClipReloadEmpty = nullptr;
    const engine::AudioClip* audioClipInsert = nullptr; // one cartridge of a cycled reload
    // HUD
    const engine::Sprite* spriteBody = nullptr;

    bool HasAmmunition() const override { return ammunitionCurrent_ > 0; }
    bool IsFull() const override { return ammunitionCurrent_ >= GetAmmunitionTotal(); }
    bool IsAutomatic() const override { return automatic; }
    bool IsBoltAction() const override { return boltAction; }
    bool HasCycledReload() const override { return cycledReload; }
    bool CanReloadAimed() const override { return canReloadAimed; }
    bool CanReloadWhenFull() const override { return canReloadWhenFull; }
    int GetRateOfFire() const override { return roundsPerMinutes; }
    bool GetAutomaticallyReloadOnEmpty() const override { return automaticReloadOnEmpty; }
    float GetAutomaticallyReloadOnEmptyDelay() const override { return automaticReloadOnEmptyDelay; }
    int GetAmmunitionCurrent() const override { return ammunitionCurrent_; }
    int GetAmmunitionTotal() const override;
    engine::Animator* GetAnimator() const override;
    const engine::AnimatorController* GetAnimatorController() const override { return controller; }
    WeaponAttachmentManagerBehaviour* GetAttachmentManager() const override;
    float GetFieldOfViewMultiplierAimWeapon() const override;
    // Refused without a muzzle, without the character's camera, with an empty magazine, or sooner
    // than 60 / rate seconds of game time after the previous shot.
    void Fire(float spreadMultiplier = 1) override;
    void Reload() override;
    void FillAmmunition(int amount) override;
    void SetSlideBack(int back) override;
    void EjectCasing() override;

    // The attachments in use.
    MuzzleBehaviour* GetMuzzle() const;
    ScopeBehaviour* GetScope() const;
    MagazineBehaviour* GetMagazine() const;
    const engine::Sprite* GetSpriteBody() const { return spriteBody; }
    // The click of a trigger pulled on an empty magazine.
    void PlayFireEmpty();
    bool IsSlideBack() const { return slideBack_; }
    // Game time of the last shot; -Infinity before the first.
    float GetLastShotTime() const { return lastShotTime_; }
    const std::vector<engine::Ref<Casing>>& GetCasings() const { return casings_; }

    // The one receiver of every pellet fired (the projectiles). With an owner, it is dropped once
    // the owner is destroyed. Null: shots spawn nothing. Main thread only.
    static void SetShotSpawner(ShotSpawner* spawner, const engine::Object* owner = nullptr);
    static ShotSpawner* GetShotSpawner();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    STRIKE_REFLECT(Weapon, WeaponBehaviour) {
        r.Field("automatic", &Weapon::automatic);
        r.Field("boltAction", &Weapon::boltAction);
        r.Field("roundsPerMinutes", &Weapon::roundsPerMinutes);
        r.Field("shotCount", &Weapon::shotCount);
        r.Field("spread", &Weapon::spread);
        r.Field("projectileImpulse", &Weapon::projectileImpulse);
        // Read when first fired: the bullets are made of the game's classes.
        r.DeferredTemplate("prefabProjectile", &Weapon::prefabProjectile);
        r.Field("hearingRadius", &Weapon::hearingRadius);
        r.Field("cycledReload", &Weapon::cycledReload);
        r.Field("canReloadAimed", &Weapon::canReloadAimed);
        r.Field("canReloadWhenFull", &Weapon::canReloadWhenFull);
        r.Field("automaticReloadOnEmpty", &Weapon::automaticReloadOnEmpty);
        r.Field("automaticReloadOnEmptyDelay", &Weapon::automaticReloadOnEmptyDelay);
        r.Field("ammunitionTotal", &Weapon::ammunitionTotal);
        r.Field("fieldOfViewMultiplierAimWeapon", &Weapon::fieldOfViewMultiplierAimWeapon);
        r.Field("controller", &Weapon::controller);
        r.Field("animator", &Weapon::animator);
        r.Field("attachmentManager", &Weapon::attachmentManager);
        r.Field("muzzle", &Weapon::muzzle);
        r.Field("scope", &Weapon::scope);
        r.Field("magazine", &Weapon::magazine);
        r.Field("slide", &Weapon::slide);
        r.Field("slideBackOffset", &Weapon::slideBackOffset);
        r.Field("casingTemplate", &Weapon::casingTemplate);
        r.Field("casingSocket", &Weapon::casingSocket);
        r.Field("casingPoolSize", &Weapon::casingPoolSize);
        r.Field("casingVelocity", &Weapon::casingVelocity);
        r.Field("audioSource", &Weapon::audioSource);
        r.Field("audioClipFire", &Weapon::audioClipFire);
        r.Field("audioClipFireEmpty", &Weapon::audioClipFireEmpty);
        r.Field("audioClipReload", &Weapon::audioClipReload);
        r.Field("audioClipReloadEmpty", &Weapon::audioClipReloadEmpty);
        r.Field("audioClipInsert", &Weapon::audioClipInsert);
        r.Field("spriteBody", &Weapon::spriteBody);
    }

private:
    CharacterBehaviour* Character() const;
    void PlaySound(const engine::AudioClip* clip);
    void MakeCasings();

    int ammunitionCurrent_ = 0;
    float lastShotTime_ = -engine::Mathf::Infinity;
    bool slideBack_ = false;
    engine::Vector3 slideRest_;
    bool casingsMade_ = false;
    size_t nextCasing_ = 0;
    std::vector<engine::Ref<Casing>> casings_;
};

} // namespace kits::rig
