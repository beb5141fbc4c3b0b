#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace kits::rig {

// The fireball of a blast, reused by its prop: a sphere on this object that grows from startSize
// to endSize (diameters, metres) over `duration` while its glow turns from `color` to the dark
// `smokeColor`, then hides its object.
class ExplosionEffect : public engine::Component {
public:
    float duration = 0.6f;
    float startSize = 0.5f;
    float endSize = 6;
    engine::Color color{1.0f, 0.55f, 0.15f, 1};
    engine::Color smokeColor{0.12f, 0.11f, 0.1f, 1};

    // Shows it at its object's place and starts it over.
    void Play();
    bool IsPlaying() const { return playing_; }

    void Update() override;
    void OnDisable() override { playing_ = false; }

    STRIKE_REFLECT(ExplosionEffect, engine::Component) {
        r.Field("duration", &ExplosionEffect::duration);
        r.Field("startSize", &ExplosionEffect::startSize);
        r.Field("endSize", &ExplosionEffect::endSize);
        r.Field("color", &ExplosionEffect::color);
        r.Field("smokeColor", &ExplosionEffect::smokeColor);
        r.Method("Play", &ExplosionEffect::Play);
    }

private:
    void Show(float t);
    float elapsed_ = 0;
    bool playing_ = false;
};

} // namespace kits::rig
