/*
 * Passes a hit on one body part to its agent, scaled and rounded; without an agent the hit is
 * dropped.
 */
#include "kits/npc/DamageArea.h"

#include "kits/npc/EnemyAgent.h"

#include <cmath>

namespace kits::npc {

void DamageArea::Awake() {
    if (!agent) agent = GetComponentInParent<EnemyAgent>(true);
}

void DamageArea::Damage(int32_t damage, rig::AttackerType, engine::Transform* attacker, int32_t ragdollForce,
                        bool criticalHit) {
    if (!agent) return;
    // Rounds to nearest, halves away from zero: 5 at 2.5 is 12.5 and counts as 13.
    const auto amount = static_cast<int32_t>(std::lround(static_cast<float>(damage) * damageMultiplier));
    agent->Damage(amount, TargetType::None, attacker, ragdollForce, critical || criticalHit);
}

void DamageArea::TakeDamage(const rig::DamageHit& hit) {
    Damage(hit.amount, hit.attackerType, hit.attacker, hit.ragdollForce, hit.critical);
}

} // namespace kits::npc
