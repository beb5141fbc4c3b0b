#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "kits/rig/Damageable.h"

#include <cstdint>

namespace kits::rig {

// A shooting target on a hinge. When its hit flag is set (a bullet, or any damage) it tips over:
// `pivot` (its own transform when unset) turns by `fallenAngles` over `fallDuration`, lies there
// `riseDelay` seconds, and turns back up over `riseDuration`; the flag clears once it stands again,
// so hits while it is down change nothing.
class Target : public engine::Component, public Damageable {
public:
    bool isHit = false;
    engine::Ref<engine::Transform> pivot;
    engine::Vector3 fallenAngles{90, 0, 0}; // Euler degrees added to the standing rotation
    float fallDuration = 0.15f;
    float riseDelay = 3;
    float riseDuration = 0.5f;
    engine::Ref<engine::AudioSource> audioSource;
    const engine::AudioClip* hitClip = nullptr;
    const engine::AudioClip* riseClip = nullptr;

    enum class State : uint8_t { Up, Falling, Down, Rising };
    State state() const { return state_; }

    void TakeDamage(const DamageHit& hit) override;

    void Awake() override;
    void Update() override;

    STRIKE_REFLECT(Target, engine::Component) {
        r.Field("isHit", &Target::isHit);
        r.Field("pivot", &Target::pivot);
        r.Field("fallenAngles", &Target::fallenAngles);
        r.Field("fallDuration", &Target::fallDuration);
        r.Field("riseDelay", &Target::riseDelay);
        r.Field("riseDuration", &Target::riseDuration);
        r.Field("audioSource", &Target::audioSource);
        r.Field("hitClip", &Target::hitClip);
        r.Field("riseClip", &Target::riseClip);
    }

private:
    void Pose(float fallen);
    void Play(const engine::AudioClip* clip);
    engine::Quaternion standing_;
    float time_ = 0; // in the present state
    State state_ = State::Up;
};

} // namespace kits::rig
