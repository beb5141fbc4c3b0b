#pragma once
#include "engine/content/Reflect.h"

namespace kits::rig {

// How a weapon or camera motion eases toward its target.
struct SpringSettings {
    float damping = 15;
    float stiffness = 150;
    float mass = 1;
    float speed = 1;

    static SpringSettings Default() { return {15, 150, 1, 1}; }

    STRIKE_RECORD(SpringSettings) {
        r.Field("damping", &SpringSettings::damping);
        r.Field("stiffness", &SpringSettings::stiffness);
        r.Field("mass", &SpringSettings::mass);
        r.Field("speed", &SpringSettings::speed);
    }
};

} // namespace kits::rig
