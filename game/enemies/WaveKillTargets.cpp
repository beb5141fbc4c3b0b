/*
 * Turns deaths reported by a spawner into OnDeath calls along a list of targets.
 */
#include "game/enemies/WaveKillTargets.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

namespace game {

void WaveKillTargets::Awake() {
    if (EnemySpawner* spawner = _spawner.get())
        spawner->_onSpawnedEnemyDeath.AddListener(this, &WaveKillTargets::OnSpawnedEnemyDeath);
    else engine::LogError("WaveKillTargets on " + gameObject()->name() + ": _spawner is not set");
}

void WaveKillTargets::OnSpawnedEnemyDeath() {
    if (_targets.empty()) return;
    // With three targets, deaths one to four pick indices 0, 1, 2 and 2.
    const size_t index = _kills < _targets.size() ? _kills : _targets.size() - 1;
    ++_kills;
    if (KillableObject* target = _targets[index].get()) target->OnDeath();
}

} // namespace game
