#pragma once
#include <memory>

#include "engine/core/Template.h"
#include "game/shop/ShopElement.h"

namespace game {

// A grenade type; giving it adds grenades of this type to the profile, which then saves.
class GrenadesData : public ShopElement {
public:
    ~GrenadesData() override;

    // The template the character throws.
    const std::shared_ptr<const engine::Template>& Grenade() const { return _grenade; }

    void Add(int count) const override;

    std::shared_ptr<const engine::Template> _grenade;

    // Read when first thrown: the grenade is made of the player's classes, above the shop.
    STRIKE_REFLECT(GrenadesData, ShopElement) { r.DeferredTemplate("_grenade", &GrenadesData::_grenade); }
};

} // namespace game
