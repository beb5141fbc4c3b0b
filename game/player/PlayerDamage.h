#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/player/PlayerHealth.h"
#include "kits/rig/Damageable.h"

#include <cstdint>

namespace engine {
class Transform;
}
namespace kits::npc {
class EnemyAgent;
}

namespace game {

// The one entry for damage to the player: enemy agents, kill areas and the rig's explosions hit it.
// It marks the player dead and counts deaths for the end-of-level analytics.
class PlayerDamage : public engine::Component, public kits::rig::Damageable {
public:
    bool IsDead = false;
    // The health on the same object, found when the component starts.
    engine::Ref<game::PlayerHealth> PlayerHealth;

    // Deaths since the process started; never reset, not saved.
    static int32_t DieCounter() { return dieCounter_; }

    // Only DamageAmount is used; the attacker, the agent and the critical flag may be empty.
    void SendPlayerDamage(int DamageAmount, engine::Transform* attacker, kits::npc::EnemyAgent* agent, bool critical);
    // A hit from the rig (an explosion) or from an enemy agent.
    void TakeDamage(const kits::rig::DamageHit& hit) override;

    void Start() override;

    STRIKE_REFLECT(PlayerDamage, engine::Component) { r.Field("IsDead", &PlayerDamage::IsDead); }

private:
    void OnCallLevelPayment();

    static inline int32_t dieCounter_ = 0;
};

} // namespace game
