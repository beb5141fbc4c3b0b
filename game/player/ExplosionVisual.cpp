/*
 * Plays the effects found under the object, then starts a coroutine that waits out the lifetime
 * and destroys the object, whether or not the effects have finished.
 */
#include "game/player/ExplosionVisual.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "kits/rig/ExplosionEffect.h"

#include <vector>

namespace game {

void ExplosionVisual::Start() {
    std::vector<kits::rig::ExplosionEffect*> effects;
    gameObject()->GetComponentsInChildren(effects, true);
    for (kits::rig::ExplosionEffect* effect : effects) effect->Play();
    StartCoroutine(RemoveLater());
}

engine::Routine ExplosionVisual::RemoveLater() {
    co_await engine::WaitForSeconds(lifetime);
    engine::Destroy(gameObject());
}

} // namespace game
