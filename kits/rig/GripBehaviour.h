#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace kits::rig {

// A foregrip on a weapon.
class GripBehaviour : public engine::Component {
public:
    virtual const engine::Sprite* GetSprite() const = 0;

    STRIKE_REFLECT(GripBehaviour, engine::Component) {}
};

} // namespace kits::rig
