#pragma once
#include <memory>

#include "engine/core/Template.h"
#include "game/shop/ShopElement.h"

namespace game {

// A weapon of the armoury. Weapons are bought in the weapon shop, so giving one by count does nothing.
class WeaponData : public ShopElement {
public:
    ~WeaponData() override;

    // The template the character equips and the shop instantiates for display.
    const std::shared_ptr<const engine::Template>& WeaponReference() const { return _weaponReference; }

    std::shared_ptr<const engine::Template> _weaponReference;

    STRIKE_REFLECT(WeaponData, ShopElement) { r.Field("_weaponReference", &WeaponData::_weaponReference); }
};

} // namespace game
