#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"

namespace game {

// What a checkpoint starts when it wakes its enemies: the level's enemy spawner, which lives in a
// module above the checkpoints, is one.
class EnemyWaveSource : public engine::Component {
public:
    // Starts a new run of waves.
    virtual void SpawnActivate() = 0;

    STRIKE_REFLECT(EnemyWaveSource, engine::Component) {}
};

} // namespace game
