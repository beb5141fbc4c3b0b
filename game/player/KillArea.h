#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/player/PlayerDamage.h"

#include <cstdint>

namespace game {

// A trigger volume that hurts the player each time one of the player's colliders enters it (a pit,
// a minefield); anything else falling in (casings, grenades) is ignored.
class KillArea : public engine::Component {
public:
    engine::Ref<PlayerDamage> _player;
    int32_t _damage = 100;

    void OnTriggerEnter(engine::Collider& other) override;

    STRIKE_REFLECT(KillArea, engine::Component) {
        r.Field("_player", &KillArea::_player);
        r.Field("_damage", &KillArea::_damage);
    }
};

} // namespace game
