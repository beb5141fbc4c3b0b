/*
 * Seeds the damage display with the current health before binding it to later events; does nothing
 * unless both references are set.
 */
#include "game/player/HealthDisplayLink.h"

namespace game {

void HealthDisplayLink::Start() {
    PlayerHealth* health = _health.get();
    kits::hud::HudDamageDisplay* hud = _hudDamageManager.get();
    if (!health || !hud) return;
    hud->Setup(static_cast<float>(health->CurrentHealth), static_cast<float>(PlayerHealth::kMaxHealth));
    hud->Bind(health->DamageEvent, health->DeathEvent);
}

} // namespace game
