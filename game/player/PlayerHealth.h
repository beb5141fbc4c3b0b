#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <cstdint>

namespace game {

class PlayerDamage;

// The player's health, a whole number: 100 at creation, 0 or below once dead. Hits reach it through
// PlayerDamage only; the character's aid packs, the health restore and the respawn write it directly.
class PlayerHealth : public engine::Component {
public:
    static constexpr int32_t kMaxHealth = 100;

    int32_t CurrentHealth = kMaxHealth;
    // Raised with the amount of each hit, also on a player already dead.
    engine::Event<float> DamageEvent;
    // Raised by every hit that leaves the health at 0 or below.
    engine::Event<> DeathEvent;
    // Raised by the respawn, after the health is full again.
    engine::Event<> RespawnEvent;

    STRIKE_REFLECT(PlayerHealth, engine::Component) { r.Field("CurrentHealth", &PlayerHealth::CurrentHealth); }

private:
    friend class PlayerDamage;
    void DamagePlayer(int DamageAmount);
    // Shows the death (through DeathEvent's listeners) and hands the cursor back.
    void PlayerDeath();
};

} // namespace game
