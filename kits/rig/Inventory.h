/*
 * Declares the weapon list with the held weapon and its index, which Init and Equip change
 * together.
 */
#pragma once
#include "engine/core/Object.h"
#include "kits/rig/InventoryBehaviour.h"

#include <vector>

namespace kits::rig {

// The weapons below this object, in child order; only the held one is shown.
class Inventory : public InventoryBehaviour {
public:
    WeaponBehaviour* AddWeapon(const engine::Template& weaponTemplate) override;
    void Init(int equippedAtStart = 0) override;
    WeaponBehaviour* Equip(int index) override;
    int GetLastIndex() const override;
    int GetNextIndex() const override;
    WeaponBehaviour* GetEquipped() const override { return equipped_.get(); }
    int GetEquippedIndex() const override { return equippedIndex_; }
    int GetWeaponCount() const { return static_cast<int>(weapons_.size()); }
    // Null for an index outside the list, which is how Equip recognises one.
    WeaponBehaviour* GetWeapon(int index) const;

    STRIKE_REFLECT(Inventory, InventoryBehaviour) {
        r.Method("Init", &Inventory::Init);
        r.Method("Equip", &Inventory::Equip);
    }

private:
    // A weapon's position is its index; AddWeapon appends, so earlier indices hold until Init
    // rebuilds the list.
    std::vector<engine::Ref<WeaponBehaviour>> weapons_;
    engine::Ref<WeaponBehaviour> equipped_;
    int equippedIndex_ = -1;
};

} // namespace kits::rig
