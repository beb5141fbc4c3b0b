#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "game/player/DamageInfo.h"

namespace game {

// A health that reports its hits and its death through DamageDelegate.
class DamageCallback : public engine::Component {
public:
    float Health = 100;
    bool isDie = false;

    // Ignored once dead.
    void OnDamage(const DamageInfo& info);

    STRIKE_REFLECT(DamageCallback, engine::Component) {
        r.Field("Health", &DamageCallback::Health);
        r.Field("isDie", &DamageCallback::isDie);
    }

private:
    void Die();
};

} // namespace game
