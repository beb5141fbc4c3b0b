/*
 * Awake applies the initial state to the beam; Toggle flips and reapplies it.
 */
#include "kits/rig/Laser.h"

#include "engine/core/GameObject.h"

namespace kits::rig {

void Laser::Awake() {
    if (beam) beam->SetActive(active);
}

void Laser::Toggle() {
    active = !active;
    if (beam) beam->SetActive(active);
}

} // namespace kits::rig
