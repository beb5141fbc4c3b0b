#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/enemies/EnemySpawner.h"
#include "game/objectives/KillableObject.h"

#include <cstddef>
#include <vector>

namespace game {

// Stands the kill targets of a kill checkpoint in for the enemies a spawner releases: the first death
// among them raises the first target's death, the second the second's, and so on (past the end, the
// last one's again). A kill checkpoint listing the targets is then completed by that many kills.
class WaveKillTargets : public engine::Component {
public:
    engine::Ref<EnemySpawner> _spawner;
    std::vector<engine::Ref<KillableObject>> _targets;

    // Deaths counted so far.
    size_t Kills() const { return _kills; }

    void Awake() override;

    STRIKE_REFLECT(WaveKillTargets, engine::Component) {
        r.Field("_spawner", &WaveKillTargets::_spawner);
        r.Field("_targets", &WaveKillTargets::_targets);
    }

private:
    void OnSpawnedEnemyDeath();

    size_t _kills = 0;
};

} // namespace game
