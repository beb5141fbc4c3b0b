#pragma once
#include "engine/content/AuthoredEvent.h"
#include "engine/content/Reflect.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/enemies/EnemiesPoolSettings.h"
#include "game/objectives/EnemyWaveSource.h"
#include "game/services/Timer.h"
#include "kits/npc/EnemyAgent.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace game {

// Releases enemies from a shared pool in waves on the one-second timer: _enemyCountPerSpawn at once
// and again every _spawnDelaySeconds until _enemiesCount have been taken since the last start.
class EnemySpawner : public EnemyWaveSource {
public:
    engine::Ref<EnemiesPoolSettings> _poolSettings;
    int32_t _enemiesCount = 0;
    int32_t _spawnDelaySeconds = 0;
    int32_t _enemyCountPerSpawn = 0;
    bool _randomSpawnPoints = false;
    std::vector<engine::Ref<engine::Transform>> _spawnPoints;
    // Raised for each death of an enemy this spawner released while it was still this spawner's.
    engine::AuthoredEvent<> _onSpawnedEnemyDeath;

    void SpawnActivate() override;

    int32_t PreviousIndex() const { return _previousIndex; }
    int32_t CurrentCountEnemies() const { return _currentCountEnemies; }
    // The wave timer; null before the first start.
    const Timer* SpawnTimer() const { return spawnTimer.get(); }

    void Awake() override;
    void OnDisable() override;

    STRIKE_REFLECT(EnemySpawner, EnemyWaveSource) {
        r.Field("_poolSettings", &EnemySpawner::_poolSettings);
        r.Field("_enemiesCount", &EnemySpawner::_enemiesCount);
        r.Field("_spawnDelaySeconds", &EnemySpawner::_spawnDelaySeconds);
        r.Field("_enemyCountPerSpawn", &EnemySpawner::_enemyCountPerSpawn);
        r.Field("_randomSpawnPoints", &EnemySpawner::_randomSpawnPoints);
        r.Field("_spawnPoints", &EnemySpawner::_spawnPoints);
        r.Field("_onSpawnedEnemyDeath", &EnemySpawner::_onSpawnedEnemyDeath);
        r.Method("SpawnActivate", &EnemySpawner::SpawnActivate);
    }

private:
    Pool<kits::npc::EnemyAgent>* EnemyPool() const;
    kits::npc::EnemyAgent* Create();
    void Activate(kits::npc::EnemyAgent* enemy);
    static void Deactivate(kits::npc::EnemyAgent* enemy);
    void OnSpawnTimerEnd();
    // False (with an error) when there is no point to place an enemy at.
    bool SpawnPosition(engine::Vector3& position);
    void OnLevelEnd(int, int);
    void OnReleasedDeath(kits::npc::EnemyAgent* enemy);

    int32_t _previousIndex = 0;
    int32_t _currentCountEnemies = 0;
    std::unique_ptr<Timer> spawnTimer;
    // Agents whose death this spawner listens to, and those of them it released that still live.
    std::vector<engine::Ref<kits::npc::EnemyAgent>> _watched;
    std::vector<engine::Ref<kits::npc::EnemyAgent>> _released;
};

} // namespace game
