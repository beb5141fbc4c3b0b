#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/player/PlayerDamage.h"
#include "game/player/PlayerHealth.h"
#include "kits/hud/HudDamageDisplay.h"

#include <cstdint>

namespace game {

// A med kit lying in the level: used up by the first collider that enters its sphere trigger
// (radius 1, checked by content-check) while the player is alive and hurt.
class HealthPickUp : public engine::Component {
public:
    engine::Ref<PlayerHealth> _health;
    engine::Ref<kits::hud::HudDamageDisplay> _hudDamageManager;
    int32_t _healthUp = 25;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    STRIKE_REFLECT(HealthPickUp, engine::Component) {
        r.Field("_health", &HealthPickUp::_health);
        r.Field("_hudDamageManager", &HealthPickUp::_hudDamageManager);
        r.Field("_healthUp", &HealthPickUp::_healthUp);
    }

private:
    engine::Ref<PlayerDamage> _damage;
};

} // namespace game
