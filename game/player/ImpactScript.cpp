/*
 * Plays one random impact sound when the effect first starts, then on every enable restarts a
 * countdown whose end calls the pool's return action once.
 */
#include "game/player/ImpactScript.h"

#include "engine/core/Time.h"
#include "engine/math/Random.h"

namespace game {

void ImpactScript::Start() {
    // Only the first use sounds: a reused effect starts once.
    if (impactSounds.empty() || !audioSource) return;
    const engine::AudioClip* clip =
        impactSounds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(impactSounds.size())))];
    if (!clip) return;
    audioSource->clip = clip;
    audioSource->Play();
}

void ImpactScript::OnEnable() {
    timeLeft_ = despawnTimer;
    returned_ = false;
}

void ImpactScript::Update() {
    if (returned_) return;
    timeLeft_ -= engine::Time::deltaTime();
    if (timeLeft_ > 0) return;
    // Set before the action runs, so an OnEnable triggered inside it can clear the flag for the
    // next use.
    returned_ = true;
    if (_destroyAction) _destroyAction();
}

} // namespace game
