#pragma once
#include <vector>

#include "engine/content/Reflect.h"
#include "game/persistence/GuidAsset.h"
#include "game/shop/WeaponDataContainer.h"

namespace game {

// Every weapon category of the armoury, in order; saved weapon Guids are resolved through it.
class MasterWeaponContainer : public GuidAsset {
public:
    ~MasterWeaponContainer() override;

    const std::vector<const WeaponDataContainer*>& Conainer() const { return _weaponsContainer; }
    // index must lie within Conainer().
    const WeaponDataContainer* GetContainerData(int index) const;

    // Category by category, weapon by weapon: the first weapon with this Guid, or null.
    const WeaponData* FindFirst(const game::Guid& guid) const;
    // Appends every weapon with this Guid, in walking order (a weapon listed twice comes twice).
    void FindAll(const game::Guid& guid, std::vector<const WeaponData*>& out) const;
    // Appends the first weapon with this Guid of each category that has one.
    void FindFirstInEachCategory(const game::Guid& guid, std::vector<const WeaponData*>& out) const;

    std::vector<const WeaponDataContainer*> _weaponsContainer;

    STRIKE_REFLECT(MasterWeaponContainer, GuidAsset) {
        r.Field("_weaponsContainer", &MasterWeaponContainer::_weaponsContainer);
    }
};

} // namespace game
