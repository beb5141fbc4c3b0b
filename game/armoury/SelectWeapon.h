#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"

namespace game {

// Marks an authored object of the shop; it has no behaviour.
class SelectWeapon : public engine::Component {
public:
    STRIKE_REFLECT(SelectWeapon, engine::Component) {}
};

} // namespace game
