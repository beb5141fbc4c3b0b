#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"

namespace kits::rig {

// Whether the held weapon is pulled in because something stands right in front of it.
class LowerWeaponBehaviour : public engine::Component {
public:
    virtual bool IsLowered() const = 0;

    STRIKE_REFLECT(LowerWeaponBehaviour, engine::Component) {}
};

} // namespace kits::rig
