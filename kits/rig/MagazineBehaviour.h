#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace kits::rig {

// A weapon's magazine: how many cartridges it holds.
class MagazineBehaviour : public engine::Component {
public:
    virtual int GetAmmunitionTotal() const = 0;
    virtual const engine::Sprite* GetSprite() const = 0;

    STRIKE_REFLECT(MagazineBehaviour, engine::Component) {}
};

} // namespace kits::rig
