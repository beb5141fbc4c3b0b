/*
 * Fills the character's inventory from the listed templates, then initialises it and refreshes the
 * character, in that order, so both later steps see the complete set.
 */
#include "game/player/CharacterStartWeapons.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "kits/rig/InventoryBehaviour.h"

namespace game {

void CharacterStartWeapons::Start() {
    Character* character = _character.get();
    kits::rig::InventoryBehaviour* inventory = character ? character->GetInventory() : nullptr;
    if (!inventory) {
        engine::Log::Error("CharacterStartWeapons on " + gameObject()->path() + ": no character with an inventory");
        return;
    }
    // An empty entry is skipped silently; a template that AddWeapon refuses is logged, and the
    // rest are still added.
    for (const auto& weapon : _weapons)
        if (weapon && !inventory->AddWeapon(*weapon))
            engine::Log::Error("CharacterStartWeapons on " + gameObject()->path() + ": a template without a weapon");
    inventory->Init(_equip);
    character->RefreshWeaponSetup();
}

} // namespace game
