#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"

namespace kits::npc {

// A place in a level where an agent may stand to shoot from behind something. Agents in a fight
// pick the nearest free one within reach that still sees their target.
class CoverPoint : public engine::Component {
public:
    STRIKE_REFLECT(CoverPoint, engine::Component) {}
};

} // namespace kits::npc
