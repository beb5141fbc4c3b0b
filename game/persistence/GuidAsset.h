#pragma once
#include "engine/content/Asset.h"
#include "engine/content/Reflect.h"
#include "game/persistence/Guid.h"

namespace game {

// Base of every authored data asset that carries a persistent identity (episodes, levels, shop
// elements and their containers). The identity is set when the asset is authored and never changes;
// the asset database refuses two assets with the same one.
class GuidAsset : public engine::Asset {
public:
    GuidAsset() = default;
    explicit GuidAsset(game::Guid guid) : _guid(guid) {}
    ~GuidAsset() override;

    const game::Guid& Guid() const { return _guid; }

    std::optional<std::string> PersistentId() const override { return _guid.ToHexString(); }
    std::string_view PersistentIdField() const override { return "_guid"; }

    // Authored field; the content loader fills it.
    game::Guid _guid;

    STRIKE_REFLECT(GuidAsset, engine::Asset) { r.Field("_guid", &GuidAsset::_guid); }
};

} // namespace game
