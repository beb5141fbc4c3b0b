/*
 * Runs one bullet from hand-out to return. Switching the object on refills the countdown and
 * clears returned_; after that, either the first collision or the end of the countdown calls
 * Destroy, which raises returned_ and runs the action the pool has set. While returned_ is up,
 * both physics callbacks do nothing.
 */
#include "game/player/Projectile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/BulletHitReceiver.h"
#include "game/player/BulletImpactEffectPool.h"
#include "game/player/Character.h"
#include "game/player/HitConfirm.h"
#include "kits/npc/DamageArea.h"
#include "kits/rig/ExplosiveBarrel.h"
#include "kits/rig/GasTank.h"
#include "kits/rig/Target.h"

namespace game {

namespace {
// The prop component on the touched object, else on the collider's own object.
template <class T>
T* Touched(const engine::Collision& collision) {
    // A miss on the touched object does not end the search: the collider's object is still tried
    // when the two differ. The result can be null, so callers test it.
    if (collision.gameObject)
        if (T* found = collision.gameObject->GetComponent<T>()) return found;
    return collision.collider ? collision.collider->GetComponent<T>() : nullptr;
}
} // namespace

void Projectile::Awake() { _rigidbody = GetComponent<engine::Rigidbody>(); }

// A second try, for a bullet whose player could not be found yet when it was switched on.
void Projectile::Start() { IgnorePlayer(); }

void Projectile::OnEnable() {
    // Before the first physics step of the first flight, which comes before Start.
    IgnorePlayer();
    timeLeft_ = destroyAfter;
    returned_ = false;
}

// The flag goes up only after the pair has been set, so a missing player or collider leaves the
// work to the next enabling. Once it is up, later flights skip the lookups.
void Projectile::IgnorePlayer() {
    if (ignoringPlayer_) return;
    // The player's own body must not stop the bullets fired from inside it.
    engine::Transform* player = Character::PlayerTransform();
    engine::Collider* own = GetComponent<engine::Collider>();
    if (!player || !own) return;
    engine::Collider* body = player->GetComponent<engine::Collider>();
    if (!body) return;
    engine::Physics::IgnoreCollision(own, body);
    ignoringPlayer_ = true;
}

// Counts in physics time: with a step of 0.02 and destroyAfter at 3, a bullet that touches nothing
// goes back after about 150 steps.
void Projectile::FixedUpdate() {
    if (returned_) return;
    timeLeft_ -= engine::Time::fixedDeltaTime();
    if (timeLeft_ <= 0) Destroy();
}

void Projectile::OnCollisionEnter(const engine::Collision& collision) {
    if (returned_) return;
    engine::Transform* attacker = Character::PlayerTransform();
    // Damage looks at the collider's own object first, so that the body part counts. The tag
    // checks further down prefer collision.gameObject, the reverse order, and the two may be
    // different objects.
    engine::GameObject* touched = collision.collider ? collision.collider->gameObject() : collision.gameObject;
    if (touched)
        if (auto* area = touched->GetComponent<kits::npc::DamageArea>()) {
            area->Damage(_damage, kits::rig::AttackerType::Player, attacker, 1, false);
            HitConfirm::Hit();
        }
    engine::GameObject* tagged = collision.gameObject ? collision.gameObject : touched;
    if (tagged) {
        // The mark sits where the bullet is, facing out of the surface; other surfaces keep none.
        const bool metal = tagged->CompareTag("Metal"), dirt = tagged->CompareTag("Dirt"),
                   concrete = tagged->CompareTag("Concrete");
        BulletImpactEffectPool* impacts = BulletImpactEffectPool::Instance();
        // On other surfaces _impact is left alone and still points to the mark of an earlier hit.
        if (impacts && (metal || dirt || concrete)) {
            const BulletImpactType kind = metal  ? BulletImpactType::metal
                                          : dirt ? BulletImpactType::dirt
                                                 : BulletImpactType::concrete;
            if (ImpactScript* impact = impacts->GetImpact(kind)) {
                _impact = impact;
                // Without a contact point the mark faces back along the flight: a bullet going (0,
                // 0, 1) gives the normal (0, 0, -1).
                const engine::Vector3 normal =
                    collision.contactCount() > 0 ? collision.GetContact(0).normal : -transform()->forward();
                impact->transform()->SetPositionAndRotation(transform()->position(),
                                                            engine::Quaternion::LookRotation(normal));
            }
        }
        if (tagged->CompareTag("Target")) {
            if (auto* target = Touched<kits::rig::Target>(collision)) target->isHit = true;
        } else if (tagged->CompareTag("ExplosiveBarrel")) {
            if (auto* barrel = Touched<kits::rig::ExplosiveBarrel>(collision)) barrel->explode = true;
        } else if (tagged->CompareTag("GasTank")) {
            if (auto* tank = Touched<kits::rig::GasTank>(collision)) tank->isHit = true;
        } else if (tagged->CompareTag("GalleryTarget") || tagged->CompareTag("HitActivate")) {
            // Skipped when the object has no receiver.
            if (auto* receiver = Touched<BulletHitReceiver>(collision)) receiver->Hit();
        }
    }
    // Comes last because the return switches the bullet off, and the steps above still use its
    // position. It runs for every touch, tagged or not.
    Destroy();
}

// The flag is raised before the action, since the action gives the bullet away and the next
// enabling must be the one to clear it. With no action set, the bullet just stays on and idle.
void Projectile::Destroy() {
    returned_ = true;
    if (_destroyAction) _destroyAction();
}

} // namespace game
