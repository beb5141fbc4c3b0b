#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/InstanceSlot.h"
#include "game/core/Pool.h"
#include "game/player/Projectile.h"
#include "kits/rig/ShotSpawner.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace game {

// The level's bullets: one pool per bullet kind, filled when the level starts, and the receiver of
// every pellet the player's weapons fire.
class ProjectilePool : public engine::Component, public kits::rig::ShotSpawner {
public:
    // The first live one; a later pool does not replace it.
    static ProjectilePool* Instance() { return instance_.get(); }

    int32_t _preloadProjectileCount = 32;
    std::vector<std::shared_ptr<const engine::Template>> _projectileTypes;
    engine::Ref<engine::Transform> _poolParent;
    engine::Ref<engine::Camera> _playerCamera;

    // A bullet of the template's kind, switched on; null (with an error) for a kind without a pool.
    Projectile* GetProjectile(const engine::Template& projectileTemplate);
    // The pool of one kind, or null.
    Pool<Projectile>* PoolOf(ProjectileType type);

    void SpawnShot(const kits::rig::Shot& shot) override;

    void Awake() override;
    void OnDestroy() override;

    STRIKE_REFLECT(ProjectilePool, engine::Component) {
        r.Field("_preloadProjectileCount", &ProjectilePool::_preloadProjectileCount);
        r.Field("_projectileTypes", &ProjectilePool::_projectileTypes);
        r.Field("_poolParent", &ProjectilePool::_poolParent);
        r.Field("_playerCamera", &ProjectilePool::_playerCamera);
    }

private:
    static constexpr size_t kKinds = 4;

    Projectile* Create();
    // The kind a template makes, learnt once per template.
    bool KindOf(const engine::Template& projectileTemplate, ProjectileType& type);

    std::array<std::unique_ptr<Pool<Projectile>>, kKinds> _projectilesPools;
    const engine::Template* _currentProjectileType = nullptr;
    std::vector<std::pair<const engine::Template*, ProjectileType>> kinds_;
    static inline InstanceSlot<ProjectilePool> instance_;
};

} // namespace game
