/*
 * Looks up an aid-pack type by Guid in list order, skipping empty entries.
 */
#include "game/shop/AIDPackDataContainer.h"

namespace game {

AIDPackDataContainer::~AIDPackDataContainer() = default;

const AIDPackData* AIDPackDataContainer::Find(const game::Guid& guid) const {
    for (const AIDPackData* type : _data)
        if (type && type->Guid() == guid) return type;
    return nullptr;
}

} // namespace game
