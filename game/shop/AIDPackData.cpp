/*
 * Passes aid packs on to the current player profile; without a profile it logs an error and the
 * packs are dropped.
 */
#include "game/shop/AIDPackData.h"

#include "engine/platform/Log.h"
#include "game/shop/Inventory.h"

namespace game {

AIDPackData::~AIDPackData() = default;

void AIDPackData::Add(int count) const {
    Inventory* player = Inventory::Current();
    if (!player) {
        engine::LogError("aid packs " + Name() + " not given: no player profile");
        return;
    }
    player->AddAmmunition(*this, count);
}

} // namespace game
