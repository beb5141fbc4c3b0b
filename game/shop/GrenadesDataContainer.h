#pragma once
#include <vector>

#include "engine/content/Reflect.h"
#include "game/persistence/GuidAsset.h"
#include "game/shop/GrenadesData.h"

namespace game {

// The grenade types a level can equip the character with.
class GrenadesDataContainer : public GuidAsset {
public:
    ~GrenadesDataContainer() override;

    const std::vector<const GrenadesData*>& Data() const { return _data; }
    // The first grenade type with this Guid, or null.
    const GrenadesData* Find(const game::Guid& guid) const;

    std::vector<const GrenadesData*> _data;

    STRIKE_REFLECT(GrenadesDataContainer, GuidAsset) { r.Field("_data", &GrenadesDataContainer::_data); }
};

} // namespace game
