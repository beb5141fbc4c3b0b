#pragma once
#include "kits/rig/ExplodingProp.h"

namespace kits::rig {

// A barrel that blows up the frame after its explode flag is set (by a bullet, or by damage of any
// kind: another blast chains it). It explodes once, however often it is hit.
class ExplosiveBarrel : public ExplodingProp {
public:
    bool explode = false;

    void TakeDamage(const DamageHit& hit) override;

    STRIKE_REFLECT(ExplosiveBarrel, ExplodingProp) { r.Field("explode", &ExplosiveBarrel::explode); }

protected:
    void Tick() override;
};

} // namespace kits::rig
