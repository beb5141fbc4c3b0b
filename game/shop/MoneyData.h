#pragma once
#include "game/shop/ShopElement.h"

namespace game {

// Money as a reward; giving it adds the count to the profile's money, which then saves.
class MoneyData : public ShopElement {
public:
    ~MoneyData() override;

    void Add(int count) const override;

    STRIKE_REFLECT(MoneyData, ShopElement) { (void)r; }
};

} // namespace game
