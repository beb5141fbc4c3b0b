#pragma once
#include "engine/core/Event.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace kits::rig {

// Sounds that enemies can hear: every shot and explosion is reported here with how far it carries.
// Listeners are the agents' hearing; nothing else should depend on it. Main thread only.
struct Noise {
    // (where, how far it is heard in metres, who made it: the shooter's transform or null)
    static engine::Event<engine::Vector3, float, engine::Transform*>& Made() {
        static engine::Event<engine::Vector3, float, engine::Transform*> made;
        return made;
    }
};

} // namespace kits::rig
