#include "game/player/KillArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace game {

void KillArea::OnTriggerEnter(engine::Collider& other) {
    PlayerDamage* player = _player.get();
    if (!player) return;
    // Only the player's own colliders: a spent casing or a thrown grenade falling in hurts nobody.
    const engine::Transform* body = player->transform();
    for (const engine::Transform* t = other.transform(); t; t = t->parent())
        if (t == body) return player->SendPlayerDamage(_damage, nullptr, nullptr, false);
}

} // namespace game
