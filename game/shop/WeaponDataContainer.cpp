/*
 * Gives access to a category's weapons by position or by Guid, the latter skipping null entries.
 */
#include "game/shop/WeaponDataContainer.h"

#include <cassert>

namespace game {

WeaponDataContainer::~WeaponDataContainer() = default;

// A bad index stops a build with asserts; with asserts off it yields null.
const WeaponData* WeaponDataContainer::GetWeaponData(int index) const {
    assert(index >= 0 && static_cast<size_t>(index) < _weaponsContainer.size());
    if (index < 0 || static_cast<size_t>(index) >= _weaponsContainer.size()) return nullptr;
    return _weaponsContainer[static_cast<size_t>(index)];
}

const WeaponData* WeaponDataContainer::Find(const game::Guid& guid) const {
    for (const WeaponData* weapon : _weaponsContainer)
        if (weapon && weapon->Guid() == guid) return weapon;
    return nullptr;
}

} // namespace game
