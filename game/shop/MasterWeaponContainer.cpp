/*
 * Resolves weapon Guids across the categories, skipping null ones. The lookups differ only in how
 * many matches they report.
 */
#include "game/shop/MasterWeaponContainer.h"

#include <cassert>

namespace game {

MasterWeaponContainer::~MasterWeaponContainer() = default;

// A bad index stops a build with asserts; with asserts off it yields null.
const WeaponDataContainer* MasterWeaponContainer::GetContainerData(int index) const {
    assert(index >= 0 && static_cast<size_t>(index) < _weaponsContainer.size());
    if (index < 0 || static_cast<size_t>(index) >= _weaponsContainer.size()) return nullptr;
    return _weaponsContainer[static_cast<size_t>(index)];
}

const WeaponData* MasterWeaponContainer::FindFirst(const game::Guid& guid) const {
    for (const WeaponDataContainer* category : _weaponsContainer)
        if (category)
            if (const WeaponData* weapon = category->Find(guid)) return weapon;
    return nullptr;
}

// Walks the weapons itself because the category's Find stops at its first match and would hide
// repeats.
void MasterWeaponContainer::FindAll(const game::Guid& guid, std::vector<const WeaponData*>& out) const {
    for (const WeaponDataContainer* category : _weaponsContainer) {
        if (!category) continue;
        for (const WeaponData* weapon : category->Weapons())
            if (weapon && weapon->Guid() == guid) out.push_back(weapon);
    }
}

// At most one weapon per category is added, and entries already in out stay.
void MasterWeaponContainer::FindFirstInEachCategory(const game::Guid& guid, std::vector<const WeaponData*>& out) const {
    for (const WeaponDataContainer* category : _weaponsContainer)
        if (category)
            if (const WeaponData* weapon = category->Find(guid)) out.push_back(weapon);
}

} // namespace game
