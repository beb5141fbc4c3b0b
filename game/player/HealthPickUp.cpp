/*
 * Heals the player on trigger contact, hides itself and refreshes the display.
 */
#include "game/player/HealthPickUp.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace game {

void HealthPickUp::Awake() {
    // Looked up once; without a PlayerDamage beside the health, only the full-health test can
    // refuse.
    if (PlayerHealth* health = _health.get()) _damage = health->GetComponent<PlayerDamage>();
}

void HealthPickUp::OnTriggerEnter(engine::Collider& /*other*/) {
    PlayerHealth* health = _health.get();
    if (!health) return;
    const PlayerDamage* damage = _damage.get();
    // Refused pick-ups stay in the level for later.
    if ((damage && damage->IsDead) || health->CurrentHealth >= PlayerHealth::kMaxHealth) return;
    gameObject()->SetActive(false);
    // Summed in 64 bits so that a huge _healthUp cannot overflow. At 10 below the maximum, 25 more
    // would end 15 above it and is clamped; a negative amount stops at 0.
    const int64_t healed = int64_t{health->CurrentHealth} + _healthUp;
    health->CurrentHealth = static_cast<int32_t>(std::clamp<int64_t>(healed, 0, PlayerHealth::kMaxHealth));
    if (kits::hud::HudDamageDisplay* hud = _hudDamageManager.get())
        hud->Setup(static_cast<float>(health->CurrentHealth), static_cast<float>(PlayerHealth::kMaxHealth));
}

} // namespace game
