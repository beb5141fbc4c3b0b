#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "kits/rig/Damageable.h"
#include "kits/rig/Explosion.h"
#include "kits/rig/ExplosionEffect.h"

namespace kits::rig {

// What the barrel and the gas tank share: one blast, ever. When it goes off it damages what is in
// reach (other props included: they take it as their own flag), plays `explosionClip` on
// `audioSource` (the one on its object when unset), shows `effect` at `explosion.center`, hides
// `body` and takes its own colliders out of the world; once the sound and the effect are over it
// hides its whole object.
class ExplodingProp : public engine::Component, public Damageable {
public:
    ExplosionSettings explosion;
    engine::Vector3 center{0, 0.5f, 0}; // where the blast starts, in the object's space
    engine::Ref<ExplosionEffect> effect;
    engine::Ref<engine::GameObject> body;
    engine::Ref<engine::AudioSource> audioSource;
    const engine::AudioClip* explosionClip = nullptr;

    bool IsExploded() const { return exploded_; }

    void Awake() override;
    void Update() override;

    STRIKE_REFLECT(ExplodingProp, engine::Component) {
        r.Field("explosion", &ExplodingProp::explosion);
        r.Field("center", &ExplodingProp::center);
        r.Field("effect", &ExplodingProp::effect);
        r.Field("body", &ExplodingProp::body);
        r.Field("audioSource", &ExplodingProp::audioSource);
        r.Field("explosionClip", &ExplodingProp::explosionClip);
    }

protected:
    // Goes off now unless it already has; true when it did.
    bool Detonate();
    // Each frame before the blast (flags are read here).
    virtual void Tick() = 0;

private:
    float afterBlast_ = 0; // seconds since the blast
    float linger_ = 0;     // how long the sound and the effect last
    bool exploded_ = false;
};

} // namespace kits::rig
