#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "kits/npc/EnemyAgent.h"
#include "kits/rig/Damageable.h"

#include <cstdint>

namespace engine {
class Transform;
}

namespace kits::npc {

// A body part of an enemy (head, torso, limbs) that bullets touch. Hands the hit to its agent,
// scaled by `damageMultiplier` (the head's is high); a part marked `critical` makes every hit on it
// a critical one.
class DamageArea : public engine::Component, public rig::Damageable {
public:
    engine::Ref<EnemyAgent> agent; // the nearest agent above it when unset
    float damageMultiplier = 1;
    bool critical = false;

    void Damage(int32_t damage, rig::AttackerType attackerType, engine::Transform* attacker, int32_t ragdollForce,
                bool criticalHit);
    void TakeDamage(const rig::DamageHit& hit) override;

    void Awake() override;

    STRIKE_REFLECT(DamageArea, engine::Component) {
        r.Field("agent", &DamageArea::agent);
        r.Field("damageMultiplier", &DamageArea::damageMultiplier);
        r.Field("critical", &DamageArea::critical);
    }
};

} // namespace kits::npc
