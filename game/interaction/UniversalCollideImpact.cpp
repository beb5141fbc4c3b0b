/*
 * Plays a one-shot sound and an effect on trigger entry; a missing source, clip or effect silences
 * only its own half.
 */
#include "game/interaction/UniversalCollideImpact.h"

namespace game {

void UniversalCollideImpact::Awake() { _audioSource = GetComponent<engine::AudioSource>(); }

void UniversalCollideImpact::OnTriggerEnter(engine::Collider& /*other*/) {
    if (engine::AudioSource* source = _audioSource.get(); source && _audio) source->PlayOneShot(_audio);
    if (engine::Animation* fx = _fx.get()) fx->Play();
}

} // namespace game
