#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/player/PlayerHealth.h"
#include "kits/hud/HudDamageDisplay.h"

namespace game {

// Joins the HUD damage display to the character's health: when it starts, the display takes the
// health as its copy and follows the health's damage and death events.
class HealthDisplayLink : public engine::Component {
public:
    engine::Ref<PlayerHealth> _health;
    engine::Ref<kits::hud::HudDamageDisplay> _hudDamageManager;

    void Start() override;

    STRIKE_REFLECT(HealthDisplayLink, engine::Component) {
        r.Field("_health", &HealthDisplayLink::_health);
        r.Field("_hudDamageManager", &HealthDisplayLink::_hudDamageManager);
    }
};

} // namespace game
