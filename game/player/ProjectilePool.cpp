/*
 * Turns the shots of the weapons into bullets taken from one pool per kind. Awake makes a probe
 * from each listed template to learn its kind, then builds that kind's pool; SpawnShot later finds
 * the pool through KindOf and PoolOf, takes a bullet and launches it. Create builds from
 * _currentProjectileType, so that pointer must be set before any call that may make a bullet, a
 * pool's Get included. Bullets come back through the action they are given at each hand-out.
 */
#include "game/player/ProjectilePool.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "kits/rig/Weapon.h"

#include <string>

namespace game {

namespace {
// The unsigned cast lets one comparison cover both ends: -1 becomes 4294967295 and fails just as 4
// does. The 4 has to match kKinds, the size of the pool array.
bool Known(ProjectileType type) { return static_cast<uint32_t>(type) < 4; }
} // namespace

void ProjectilePool::Awake() {
    instance_.Claim(this);
    kits::rig::Weapon::SetShotSpawner(this, this);
    // The extra 4 leave room for templates outside the list, which KindOf adds later during play.
    kinds_.reserve(_projectileTypes.size() + 4);
    for (const auto& tmpl : _projectileTypes) {
        if (!tmpl) continue;
        _currentProjectileType = tmpl.get();
        Projectile* first = Create();
        if (!first) {
            engine::Log::Error("ProjectilePool on " + gameObject()->path() + ": template " + tmpl->name() +
                               " has no Projectile; it is left out");
            continue;
        }
        // The kind is stored on the component, not on the template, so it takes an instance to
        // read it. The probe is thrown away and does not enter the pool.
        const ProjectileType type = first->BulletType();
        engine::Destroy(first->gameObject());
        if (!Known(type)) {
            engine::Log::Error("ProjectilePool on " + gameObject()->path() + ": template " + tmpl->name() +
                               " has an unknown bullet kind; it is left out");
            continue;
        }
        auto& slot = _projectilesPools[static_cast<size_t>(type)];
        // With kinds 1, 2, 1, 3 in the list, the loop ends at the third entry: kinds 1 and 2 have
        // pools, and PoolOf gives null for 3.
        if (slot) {
            // Two templates of one kind: the rest of the list is not pooled.
            engine::Log::Error("ProjectilePool on " + gameObject()->path() + ": template " + tmpl->name() +
                               " repeats an already pooled bullet kind; the templates from it on are left out");
            break;
        }
        kinds_.emplace_back(tmpl.get(), type);
        slot = std::make_unique<Pool<Projectile>>([this] { return Create(); },
                                                  [this](Projectile* bullet) {
                                                      // Two pointers fit in the action without a heap block.
                                                      bullet->DestroyFunction([this, bullet] {
                                                          if (Pool<Projectile>* pool = PoolOf(bullet->BulletType()))
                                                              pool->Return(bullet);
                                                      });
                                                      // Switched on only after the action is set, so the
                                                      // bullet has its way back before it can hit
                                                      // anything.
                                                      bullet->gameObject()->SetActive(true);
                                                  },
                                                  [](Projectile* bullet) { bullet->gameObject()->SetActive(false); },
                                                  _preloadProjectileCount);
    }
}

void ProjectilePool::OnDestroy() {
    // Clears the spawner only while it is still this pool, so one set by somebody else in the
    // meantime stays.
    if (kits::rig::Weapon::GetShotSpawner() == this) kits::rig::Weapon::SetShotSpawner(nullptr);
}

// The new object is switched off at once and waits for a hand-out. An instance without a
// Projectile is destroyed again, so a null result leaves nothing behind.
Projectile* ProjectilePool::Create() {
    if (!_currentProjectileType) return nullptr;
    const engine::Vector3 at = _playerCamera ? _playerCamera->transform()->position() : engine::Vector3{};
    engine::GameObject* go =
        engine::Instantiate(*_currentProjectileType, at, engine::Quaternion::identity(), _poolParent.get());
    if (!go) return nullptr;
    go->SetActive(false);
    Projectile* bullet = go->GetComponent<Projectile>();
    if (!bullet) engine::Destroy(go);
    return bullet;
}

// Templates are matched by address. A probe that fails is not remembered and is tried again at the
// next call, while a kind out of range is remembered and turned into null by PoolOf.
bool ProjectilePool::KindOf(const engine::Template& projectileTemplate, ProjectileType& type) {
    for (const auto& [tmpl, kind] : kinds_)
        if (tmpl == &projectileTemplate) {
            type = kind;
            return true;
        }
    // A template outside the list: one probe tells its kind, remembered from then on.
    _currentProjectileType = &projectileTemplate;
    Projectile* probe = Create();
    if (!probe) return false;
    type = probe->BulletType();
    engine::Destroy(probe->gameObject());
    kinds_.emplace_back(&projectileTemplate, type);
    return true;
}

Pool<Projectile>* ProjectilePool::PoolOf(ProjectileType type) {
    return Known(type) ? _projectilesPools[static_cast<size_t>(type)].get() : nullptr;
}

Projectile* ProjectilePool::GetProjectile(const engine::Template& projectileTemplate) {
    ProjectileType type{};
    Pool<Projectile>* pool = KindOf(projectileTemplate, type) ? PoolOf(type) : nullptr;
    if (!pool) {
        engine::Log::Error("ProjectilePool: no pool for the bullets of " + projectileTemplate.name());
        return nullptr;
    }
    // Set again here because KindOf leaves it untouched when the template is already known. If the
    // pool has to make a new bullet, it then comes from the template being fired.
    _currentProjectileType = &projectileTemplate;
    return pool->Get();
}

void ProjectilePool::SpawnShot(const kits::rig::Shot& shot) {
    if (!shot.bullet) return;
    Projectile* bullet = GetProjectile(*shot.bullet);
    if (!bullet) return;
    engine::Rigidbody* body = bullet->Rigidbody();
    if (body) {
        // A reused body still carries the speed and spin of its last flight.
        body->SetVelocity({});
        body->SetAngularVelocity({});
        body->ResetCenterOfMass();
    }
    bullet->transform()->SetPositionAndRotation(shot.origin, shot.rotation);
    // The pose must be set first, as forward is read from the new rotation. The impulse is used
    // directly as speed: 400 gives 400 units per second, whatever the mass.
    if (body) body->SetVelocity(bullet->transform()->forward() * shot.impulse);
}

} // namespace game
