/*
 * Disabling the settings switches off the active pooled enemies, then destroys this component.
 */
#include "game/enemies/EnemiesPoolSettings.h"

#include "engine/core/World.h"

namespace game {

void EnemiesPoolSettings::OnDisable() {
    if (EnemyPool) EnemyPool->AllDisable();
    if (engine::World* world = engine::World::current()) world->Destroy(this);
}

} // namespace game
