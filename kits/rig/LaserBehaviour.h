#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace kits::rig {

// A laser or a flashlight on a weapon.
class LaserBehaviour : public engine::Component {
public:
    virtual void Toggle() = 0;
    virtual bool IsOn() const = 0;
    virtual const engine::Sprite* GetSprite() const = 0;

    STRIKE_REFLECT(LaserBehaviour, engine::Component) {}
};

} // namespace kits::rig
