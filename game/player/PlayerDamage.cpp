#include "game/player/PlayerDamage.h"

#include "game/core/GameFlowEvents.h"
#include "kits/analytics/Analytics.h"

namespace game {

void PlayerDamage::Start() {
    PlayerHealth = GetComponent<game::PlayerHealth>();
    GameFlowEvents::CallLevelPayment.Add(this, &PlayerDamage::OnCallLevelPayment);
}

void PlayerDamage::SendPlayerDamage(int DamageAmount, engine::Transform* /*attacker*/, kits::npc::EnemyAgent* /*agent*/,
                                    bool /*critical*/) {
    game::PlayerHealth* health = PlayerHealth.get();
    if (!health) return;
    // A dead player still takes the hit (health below 0, the events again); only the death counts once.
    health->DamagePlayer(DamageAmount);
    if (!IsDead && health->CurrentHealth <= 0) {
        IsDead = true;
        ++dieCounter_;
    }
}

void PlayerDamage::TakeDamage(const kits::rig::DamageHit& hit) {
    SendPlayerDamage(hit.amount, hit.attacker, nullptr, hit.critical);
}

void PlayerDamage::OnCallLevelPayment() { kits::analytics::Analytics::LogEvent("DieOverLevel", "count", dieCounter_); }

} // namespace game
