#pragma once
#include <vector>

#include "engine/content/Reflect.h"
#include "game/persistence/GuidAsset.h"
#include "game/shop/WeaponData.h"

namespace game {

// One weapon category of the armoury (the pistols, the shotguns, ...). Order matters: the shop shows
// the weapons in this order and maps a display position back to the weapon at that index.
class WeaponDataContainer : public GuidAsset {
public:
    ~WeaponDataContainer() override;

    const std::vector<const WeaponData*>& Weapons() const { return _weaponsContainer; }
    // index must lie within Weapons().
    const WeaponData* GetWeaponData(int index) const;
    // The first weapon of the category with this Guid, or null.
    const WeaponData* Find(const game::Guid& guid) const;

    std::vector<const WeaponData*> _weaponsContainer;

    STRIKE_REFLECT(WeaponDataContainer, GuidAsset) {
        r.Field("_weaponsContainer", &WeaponDataContainer::_weaponsContainer);
    }
};

} // namespace game
