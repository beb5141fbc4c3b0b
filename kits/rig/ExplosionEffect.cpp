/*
 * Animates a fireball by scaling its object and tinting its renderer as time runs from 0 to
 * `duration`. Play rewinds and activates the object, Update advances it, and the end deactivates
 * it so it can be played again.
 */
#include "kits/rig/ExplosionEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshRenderer.h"

namespace kits::rig {

void ExplosionEffect::Play() {
    elapsed_ = 0;
    gameObject()->SetActive(true);
    playing_ = true;
    // Applies the first frame at once, so the size and colour left from the last run are not seen.
    Show(0);
}

void ExplosionEffect::Update() {
    if (!playing_) return;
    elapsed_ += engine::Time::deltaTime();
    if (elapsed_ >= duration) {
        playing_ = false;
        gameObject()->SetActive(false);
        return;
    }
    Show(duration > 0 ? elapsed_ / duration : 1);
}

void ExplosionEffect::Show(float t) {
    // Fast at first, then slowing, as a blast front does.
    const float grow = 1 - (1 - t) * (1 - t);
    // Halfway through, grow is 0.75, so the default sizes give 4.625 m, while the glow below has
    // already dropped to a quarter.
    const float size = engine::Mathf::Lerp(startSize, endSize, grow);
    transform()->SetLocalScale({size, size, size});
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) {
        engine::MaterialPropertyBlock block;
        const float glow = (1 - t) * (1 - t);
        block.baseColor = engine::Color::Lerp(color, smokeColor, t);
        block.emissionColor = engine::Color{color.r * glow, color.g * glow, color.b * glow, 1};
        renderer->SetPropertyBlock(block);
    }
}

} // namespace kits::rig
