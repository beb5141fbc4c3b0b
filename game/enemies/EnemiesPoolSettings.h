#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/core/Pool.h"
#include "kits/npc/EnemyAgent.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace game {

// One shared pool of enemies: every spawner that names these settings draws from the same pool,
// which the first of them creates.
class EnemiesPoolSettings : public engine::Component {
public:
    std::vector<std::shared_ptr<const engine::Template>> _enemiesTypes;
    engine::Ref<engine::Transform> _poolParent;
    int32_t _preloadSceneEnemiesCount = 0;

    // Null until the first spawner with these settings is created.
    std::unique_ptr<Pool<kits::npc::EnemyAgent>> EnemyPool;

    const std::vector<std::shared_ptr<const engine::Template>>& EnemiesTypes() const { return _enemiesTypes; }
    engine::Transform* PoolParent() const { return _poolParent.get(); }
    int32_t PreloadSceneEnemiesCount() const { return _preloadSceneEnemiesCount; }

    // Switches every active pooled enemy off and goes away with the pool.
    void OnDisable() override;

    STRIKE_REFLECT(EnemiesPoolSettings, engine::Component) {
        r.Field("_enemiesTypes", &EnemiesPoolSettings::_enemiesTypes);
        r.Field("_poolParent", &EnemiesPoolSettings::_poolParent);
        r.Field("_preloadSceneEnemiesCount", &EnemiesPoolSettings::_preloadSceneEnemiesCount);
    }
};

} // namespace game
