/*
 * Takes enemies from a pool that several spawners may share and places them at spawn points in
 * timed waves. The first spawner to wake builds the pool inside the settings object; SpawnActivate
 * then turns the pool's activation to the spawner being started and runs the first wave. A wave
 * asks the pool for enemies, and the pool calls back into Create for a new one and Activate for
 * one being released. A death comes back through OnReleasedDeath, while the return to the pool
 * goes through the action given to the agent.
 */
#include "game/enemies/EnemySpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/platform/Log.h"
#include "game/core/GameFlowEvents.h"

#include <algorithm>

namespace game {
using kits::npc::EnemyAgent;

void EnemySpawner::Awake() {
    if (EnemiesPoolSettings* settings = _poolSettings.get()) {
        if (!settings->EnemyPool) {
            // The pool lives in the settings and can outlast this spawner, so its callbacks hold a
            // Ref and check it.
            engine::Ref<EnemySpawner> self(this);
            settings->EnemyPool =
                std::make_unique<Pool<EnemyAgent>>([self] { return self ? self->Create() : nullptr; },
                                                   [self](EnemyAgent* enemy) {
                                                       if (self) self->Activate(enemy);
                                                   },
                                                   &EnemySpawner::Deactivate, settings->PreloadSceneEnemiesCount());
        }
    } else {
        engine::LogError("EnemySpawner on " + gameObject()->name() + ": _poolSettings is not set");
    }
    GameFlowEvents::LevelEnd.Add(this, &EnemySpawner::OnLevelEnd);
}

Pool<EnemyAgent>* EnemySpawner::EnemyPool() const {
    EnemiesPoolSettings* settings = _poolSettings.get();
    return settings ? settings->EnemyPool.get() : nullptr;
}

void EnemySpawner::OnLevelEnd(int, int) {
    if (Pool<EnemyAgent>* pool = EnemyPool()) pool->AllDisable();
}

void EnemySpawner::SpawnActivate() {
    spawnTimer = std::make_unique<Timer>(static_cast<float>(_spawnDelaySeconds));
    _currentCountEnemies = 0;
    spawnTimer->OnTimerFinish.Add(this, &EnemySpawner::OnSpawnTimerEnd);
    if (Pool<EnemyAgent>* pool = EnemyPool()) {
        engine::Ref<EnemySpawner> self(this);
        // Until another spawner starts, enemies taken from the pool are placed at this spawner's
        // points and recorded in its _released, even if another one built the pool.
        pool->SetActivate([self](EnemyAgent* enemy) {
            if (self) self->Activate(enemy);
        });
    }
    OnSpawnTimerEnd();
}

void EnemySpawner::OnSpawnTimerEnd() {
    Pool<EnemyAgent>* pool = EnemyPool();
    if (!pool) return;
    if (_enemyCountPerSpawn > 0) {
        for (int32_t i = 0; i < _enemyCountPerSpawn; ++i) {
            // With _enemiesCount 5 and 2 per wave, the third wave takes one and returns here
            // without re-arming. The counter rises for each attempt, also when the pool gives
            // nothing.
            if (_currentCountEnemies >= _enemiesCount) return;
            pool->Get();
            ++_currentCountEnemies;
        }
    } else if (_spawnDelaySeconds <= 0) {
        // Re-arming would finish at once, forever.
        engine::LogError("EnemySpawner on " + gameObject()->name() +
                         ": no enemies per wave and no delay between waves; the waves stop");
        return;
    }
    Timer* timer = spawnTimer.get();
    timer->Stop();
    timer->SetTime(static_cast<float>(_spawnDelaySeconds));
    // A zero delay finished the timer above and ran the next waves already; it may be a new timer now.
    if (timer != spawnTimer.get()) return;
    timer->Start();
}

EnemyAgent* EnemySpawner::Create() {
    EnemiesPoolSettings* settings = _poolSettings.get();
    if (!settings || settings->EnemiesTypes().empty()) {
        engine::LogError("EnemySpawner on " + gameObject()->name() + ": the pool has no enemy types");
        return nullptr;
    }
    const auto& types = settings->EnemiesTypes();
    const engine::Template* tmpl =
        types[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(types.size())))].get();
    engine::Vector3 at;
    if (!tmpl || !SpawnPosition(at)) return nullptr;
    engine::GameObject* go = engine::Instantiate(*tmpl, at, engine::Quaternion::identity(), settings->PoolParent());
    if (!go) return nullptr;
    // Kept off until Activate has placed it, which also holds for preloaded enemies.
    go->SetActive(false);
    EnemyAgent* enemy = go->GetComponent<EnemyAgent>();
    if (!enemy) {
        engine::LogError("EnemySpawner: the enemy type " + tmpl->name() + " has no EnemyAgent");
        engine::Destroy(go);
    }
    return enemy;
}

void EnemySpawner::Activate(EnemyAgent* enemy) {
    engine::Ref<EnemiesPoolSettings> settings = _poolSettings;
    engine::Ref<EnemyAgent> ref(enemy);
    // EnemyDeath keeps the first action it is bound to, so this one refers to the shared settings
    // and the agent rather than to this spawner: it stays right when another spawner releases the
    // enemy later.
    enemy->Activate([settings, ref] {
        if (settings && settings->EnemyPool && ref) settings->EnemyPool->Return(ref.get());
    });
    engine::Vector3 at;
    if (SpawnPosition(at)) enemy->transform()->SetPosition(at);
    // A reused enemy already has this handler. The captured pointer is only compared, not
    // dereferenced.
    if (std::none_of(_watched.begin(), _watched.end(), [enemy](const auto& w) { return w.get() == enemy; })) {
        _watched.emplace_back(enemy);
        enemy->DeathEvent.Add(this, [this, enemy] { OnReleasedDeath(enemy); });
    }
    _released.emplace_back(enemy);
    // Switched on last, so it wakes at its new position and its death is already listened for.
    enemy->gameObject()->SetActive(true);
}

void EnemySpawner::Deactivate(EnemyAgent* enemy) { enemy->gameObject()->SetActive(false); }

void EnemySpawner::OnReleasedDeath(EnemyAgent* enemy) {
    const auto it =
        std::find_if(_released.begin(), _released.end(), [enemy](const auto& r) { return r.get() == enemy; });
    if (it == _released.end()) return; // released by another spawner since
    _released.erase(it);
    _onSpawnedEnemyDeath.Invoke();
}

bool EnemySpawner::SpawnPosition(engine::Vector3& position) {
    const int n = static_cast<int>(_spawnPoints.size());
    if (n == 0) {
        engine::LogError("EnemySpawner on " + gameObject()->name() + ": _spawnPoints is empty");
        return false;
    }
    int index;
    if (_randomSpawnPoints) {
        index = engine::Random::Range(0, n);
        // One redraw lowers the chance of a repeat without ruling it out: with three points from
        // 1/3 to 1/9.
        if (index == _previousIndex) index = engine::Random::Range(0, n);
        _previousIndex = index;
    } else {
        // Among all points but the last; with a single point, that point.
        index = engine::Random::Range(0, n - 1);
    }
    const engine::Transform* point = _spawnPoints[static_cast<size_t>(index)].get();
    if (!point) {
        engine::LogError("EnemySpawner on " + gameObject()->name() + ": spawn point " + std::to_string(index) +
                         " is missing");
        return false;
    }
    position = point->position();
    return true;
}

// Waves do not resume when the object is switched on again; SpawnActivate has to start them with a
// new timer.
void EnemySpawner::OnDisable() {
    if (!spawnTimer) return;
    spawnTimer->Stop();
    spawnTimer->OnTimerFinish.Remove(this, &EnemySpawner::OnSpawnTimerEnd);
}

} // namespace game
