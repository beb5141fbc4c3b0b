#pragma once

namespace game {

// Connects every enemy agent to the game: a kill by the player raises DeathMatchEvents::EnemyKill,
// and a shot at the player raises the DamageVectorIndicatorEvent of a DamageVectorIndicator on the
// agent's object. Called when the enemy types are registered.
void InstallEnemyAgentReports();

} // namespace game
