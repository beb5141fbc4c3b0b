#pragma once
#include <cstdint>

#include "game/shop/ShopElement.h"

namespace game {

// An aid-pack type; giving it adds packs of this type to the profile, which then saves.
class AIDPackData : public ShopElement {
public:
    ~AIDPackData() override;

    // Health one pack restores; the character adds it to its current health.
    std::int32_t HealthAmount() const { return _healthAmount; }

    void Add(int count) const override;

    std::int32_t _healthAmount = 0;

    STRIKE_REFLECT(AIDPackData, ShopElement) { r.Field("_healthAmount", &AIDPackData::_healthAmount); }
};

} // namespace game
