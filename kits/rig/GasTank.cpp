/*
 * Runs a fuse in two stages: the first Tick that sees isHit starts the leak, and the ticks from
 * then on add up time until Detonate.
 */
#include "kits/rig/GasTank.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace kits::rig {

void GasTank::TakeDamage(const DamageHit& hit) {
    if (hit.amount > 0) isHit = true;
}

void GasTank::Tick() {
    if (!leaking_) {
        if (!isHit) return;
        leaking_ = true;
        leakTime_ = 0;
        if (jet) {
            // Taken once, before the first flicker, so the wavering does not build up on its own
            // result.
            jetScale_ = jet->transform()->localScale();
            jet->SetActive(true);
        }
        if (audioSource && leakClip) {
            audioSource->clip = leakClip;
            audioSource->loop = true;
            audioSource->Play();
        }
    }
    // The tick that starts the leak counts too, so an explodeDelay of 0 explodes in that same
    // tick.
    leakTime_ += engine::Time::deltaTime();
    if (leakTime_ >= explodeDelay) {
        if (jet) jet->SetActive(false);
        leaking_ = false;
        Detonate();
        return;
    }
    if (jet) {
        // The jet sputters: its length wavers around the authored size.
        const float flicker = 1 + 0.15f * std::sin(leakTime_ * 53.0f) + 0.1f * std::sin(leakTime_ * 31.0f);
        jet->transform()->SetLocalScale({jetScale_.x, jetScale_.y * flicker, jetScale_.z});
    }
}

} // namespace kits::rig
