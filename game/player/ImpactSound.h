#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/player/PlayerHealth.h"

namespace engine {
class AudioClip;
} // namespace engine

namespace game {

// The grunt of the player's body when it is hit: one clip per hit, silenced on death and back (at a
// low volume) on respawn.
class ImpactSound : public engine::Component {
public:
    static constexpr float kRespawnVolume = 0.2f;

    engine::Ref<engine::AudioSource> _source;
    const engine::AudioClip* _audio = nullptr;
    engine::Ref<PlayerHealth> _health;

    void Awake() override;

    STRIKE_REFLECT(ImpactSound, engine::Component) {
        r.Field("_source", &ImpactSound::_source);
        r.Field("_audio", &ImpactSound::_audio);
        r.Field("_health", &ImpactSound::_health);
    }

private:
    void OnDamage(float amount);
    void OnDeath();
    void OnRespawn();
};

} // namespace game
