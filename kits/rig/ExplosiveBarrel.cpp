/*
 * Damage only raises the flag; Detonate runs from Tick, not inside the hit call.
 */
#include "kits/rig/ExplosiveBarrel.h"

namespace kits::rig {

void ExplosiveBarrel::TakeDamage(const DamageHit& hit) {
    if (hit.amount > 0) explode = true;
}

void ExplosiveBarrel::Tick() {
    if (explode) Detonate();
}

} // namespace kits::rig
