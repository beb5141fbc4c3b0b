#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "kits/rig/ExplodingProp.h"

namespace kits::rig {

// A gas cylinder: once its hit flag is set (a bullet, or damage of any kind) it leaks — `leakClip`
// hisses in a loop on its audio source and `jet` shows, flickering — and explodes `explodeDelay`
// seconds of game time later. Further hits change nothing.
class GasTank : public ExplodingProp {
public:
    bool isHit = false;
    float explodeDelay = 3; // seconds
    engine::Ref<engine::GameObject> jet;
    const engine::AudioClip* leakClip = nullptr;

    bool IsLeaking() const { return leaking_; }

    void TakeDamage(const DamageHit& hit) override;

    STRIKE_REFLECT(GasTank, ExplodingProp) {
        r.Field("isHit", &GasTank::isHit);
        r.Field("explodeDelay", &GasTank::explodeDelay);
        r.Field("jet", &GasTank::jet);
        r.Field("leakClip", &GasTank::leakClip);
    }

protected:
    void Tick() override;

private:
    float leakTime_ = 0;
    engine::Vector3 jetScale_;
    bool leaking_ = false;
};

} // namespace kits::rig
