/*
 * Passes grenades on to the current player profile; without a profile it logs an error and the
 * grenades are dropped.
 */
#include "game/shop/GrenadesData.h"

#include "engine/platform/Log.h"
#include "game/shop/Inventory.h"

namespace game {

GrenadesData::~GrenadesData() = default;

void GrenadesData::Add(int count) const {
    Inventory* player = Inventory::Current();
    if (!player) {
        engine::LogError("grenades " + Name() + " not given: no player profile");
        return;
    }
    player->AddAmmunition(*this, count);
}

} // namespace game
