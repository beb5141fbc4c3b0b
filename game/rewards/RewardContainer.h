#pragma once
#include "engine/content/Reflect.h"
#include "game/shop/ShopElement.h"

#include <cstdint>

namespace game {

// One pair of a reward: how many of which catalogue element.
struct RewardContainer {
    std::int32_t Count = 0;
    // May be unset: such a pair is neither shown nor paid.
    const game::ShopElement* ShopElement = nullptr;

    // Gives the pair to the player; nothing without an element.
    void Add() const {
        if (ShopElement) ShopElement->Add(Count);
    }

    STRIKE_RECORD(RewardContainer) {
        r.Field("Count", &RewardContainer::Count);
        r.Field("ShopElement", &RewardContainer::ShopElement);
    }
};

} // namespace game
