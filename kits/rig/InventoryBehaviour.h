#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"

namespace engine {
class Template;
}

namespace kits::rig {

class WeaponBehaviour;

// The weapons a character carries, one of them held.
class InventoryBehaviour : public engine::Component {
public:
    // Makes a copy of the template under the inventory and appends it; null when the template has
    // no weapon (the copy is then removed again).
    virtual WeaponBehaviour* AddWeapon(const engine::Template& weaponTemplate) = 0;
    // Collects the weapons under the inventory in child order, hides them all and equips index.
    virtual void Init(int equippedAtStart = 0) = 0;
    // Holds the weapon at index; an index outside the list keeps the one held. Returns the held one.
    virtual WeaponBehaviour* Equip(int index) = 0;
    // The index before the held one, from 0 round to the last.
    virtual int GetLastIndex() const = 0;
    // The index after the held one, from the last round to 0.
    virtual int GetNextIndex() const = 0;
    virtual WeaponBehaviour* GetEquipped() const = 0;
    // -1 while nothing is held.
    virtual int GetEquippedIndex() const = 0;

    STRIKE_REFLECT(InventoryBehaviour, engine::Component) {}
};

} // namespace kits::rig
