/*
 * Passes money on to the current player profile; without a profile it logs an error and nothing is
 * paid.
 */
#include "game/shop/MoneyData.h"

#include "engine/platform/Log.h"
#include "game/shop/Inventory.h"

namespace game {

MoneyData::~MoneyData() = default;

void MoneyData::Add(int count) const {
    Inventory* player = Inventory::Current();
    if (!player) {
        engine::LogError("money " + Name() + " not given: no player profile");
        return;
    }
    player->AddMoney(count);
}

} // namespace game
