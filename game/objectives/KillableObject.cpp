/*
 * Relays the named enemy's death as Death; without an enemy, only direct calls to OnDeath raise
 * it.
 */
#include "game/objectives/KillableObject.h"

namespace game {

void KillableObject::Awake() {
    if (kits::npc::EnemyAgent* enemy = _enemy.get()) enemy->DeathEvent.Add(this, &KillableObject::OnDeath);
}

} // namespace game
