/*
 * Ties one audio source to the player's health events: a hit plays the clip, death mutes the
 * source and respawn makes it audible again.
 */
#include "game/player/ImpactSound.h"

namespace game {

void ImpactSound::Awake() {
    PlayerHealth* health = _health.get();
    if (!health) return;
    health->DamageEvent.Add(this, &ImpactSound::OnDamage);
    health->DeathEvent.Add(this, &ImpactSound::OnDeath);
    health->RespawnEvent.Add(this, &ImpactSound::OnRespawn);
}

void ImpactSound::OnDamage(float) {
    if (engine::AudioSource* source = _source.get()) source->PlayOneShot(_audio);
}

// DamageEvent comes before DeathEvent, so the fatal hit starts its clip and is muted here.
void ImpactSound::OnDeath() {
    if (engine::AudioSource* source = _source.get()) source->volume = 0;
}

void ImpactSound::OnRespawn() {
    if (engine::AudioSource* source = _source.get()) source->volume = kRespawnVolume;
}

} // namespace game
