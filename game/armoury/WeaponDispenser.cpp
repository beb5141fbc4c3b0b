/*
 * Hands the character a catalogue weapon on each use: adds it to the inventory, fits its
 * attachments, announces it, then selects the slot to hold.
 */
#include "game/armoury/WeaponDispenser.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/armoury/WeaponAttachmentKits.h"
#include "game/armoury/WeaponAttachmentManager.h"
#include "game/core/RunReset.h"
#include "game/player/Player.h"
#include "kits/rig/WeaponBehaviour.h"

namespace game {

namespace {
// The event is static and outlives any one dispenser, so its listeners are cleared through the run
// reset.
const RunReset::Registration kResetWeaponTaken{[](void*) { WeaponDispenser::WeaponTaken.Clear(); }};
} // namespace

void WeaponDispenser::Awake() {
    // Replaces whatever slot the scene gave.
    if (_tutorial) _weaponSlot = 1;
}

void WeaponDispenser::Active() {
    if (!_character) _character = engine::FindObjectOfType<Character>();
    // An inventory set in the scene is enough without a character; only the final refresh is then
    // skipped.
    if (!_inventroy && _character) _inventroy = _character->inventory;
    kits::rig::InventoryBehaviour* inventory = _inventroy.get();
    if (!_weapon || !_weapon->WeaponReference() || !inventory) {
        engine::LogError("weapon dispenser: " + gameObject()->name() + " has no weapon or no inventory to fill");
        return;
    }
    kits::rig::WeaponBehaviour* added = inventory->AddWeapon(*_weapon->WeaponReference());
    // The profile's fitted attachments when the player owns it, item 0 of each kind otherwise.
    if (added)
        if (auto* manager = WeaponAttachmentKits::Fit(*added->gameObject(), *_weapon))
            if (const Player* player = Player::Instance())
                manager->SetAttachments(player->GetAttachmentsArray(*_weapon));
    WeaponTaken.Invoke(*_weapon);
    // Selects the slot after the weapon is added, and the character refreshes last so that it sees
    // the new selection.
    inventory->Init(_weaponSlot);
    if (Character* character = _character.get()) character->RefreshWeaponSetup();
}

} // namespace game
