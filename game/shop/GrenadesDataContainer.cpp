/*
 * Looks up a grenade type by Guid in list order, skipping empty entries.
 */
#include "game/shop/GrenadesDataContainer.h"

namespace game {

GrenadesDataContainer::~GrenadesDataContainer() = default;

const GrenadesData* GrenadesDataContainer::Find(const game::Guid& guid) const {
    for (const GrenadesData* type : _data)
        if (type && type->Guid() == guid) return type;
    return nullptr;
}

} // namespace game
