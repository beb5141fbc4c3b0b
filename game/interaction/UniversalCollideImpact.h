#pragma once
#include "engine/animation/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace game {

// A trigger volume that plays a sound and an effect whenever something enters it (a splash, a clang).
class UniversalCollideImpact : public engine::Component {
public:
    engine::Ref<engine::Animation> _fx; // the effect, played from its start
    const engine::AudioClip* _audio = nullptr;

    void OnTriggerEnter(engine::Collider& other) override;

    void Awake() override;

    STRIKE_REFLECT(UniversalCollideImpact, engine::Component) {
        r.Field("_fx", &UniversalCollideImpact::_fx);
        r.Field("_audio", &UniversalCollideImpact::_audio);
    }

private:
    engine::Ref<engine::AudioSource> _audioSource;
};

} // namespace game
