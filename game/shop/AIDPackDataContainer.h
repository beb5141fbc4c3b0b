#pragma once
#include <vector>

#include "engine/content/Reflect.h"
#include "game/persistence/GuidAsset.h"
#include "game/shop/AIDPackData.h"

namespace game {

// The aid-pack types a level can equip the character with.
class AIDPackDataContainer : public GuidAsset {
public:
    ~AIDPackDataContainer() override;

    const std::vector<const AIDPackData*>& Data() const { return _data; }
    // The first aid-pack type with this Guid, or null.
    const AIDPackData* Find(const game::Guid& guid) const;

    std::vector<const AIDPackData*> _data;

    STRIKE_REFLECT(AIDPackDataContainer, GuidAsset) { r.Field("_data", &AIDPackDataContainer::_data); }
};

} // namespace game
