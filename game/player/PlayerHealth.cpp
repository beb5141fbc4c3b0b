/*
 * Subtracts a hit, informs the damage listeners and then, at 0 or below, raises death and updates
 * the cursor state.
 */
#include "game/player/PlayerHealth.h"

#include "game/core/GameFlowEvents.h"

namespace game {

void PlayerHealth::DamagePlayer(int DamageAmount) {
    CurrentHealth -= DamageAmount;
    DamageEvent.Invoke(static_cast<float>(DamageAmount));
    if (CurrentHealth <= 0) PlayerDeath();
}

void PlayerHealth::PlayerDeath() {
    DeathEvent.Invoke();
    GameFlowEvents::CursorState.Invoke(false);
}

} // namespace game
