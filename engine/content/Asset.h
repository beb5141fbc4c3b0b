#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Base of everything the asset database holds: data assets, clips, sprites, controllers.
// Shared and read-only once loaded.
class Asset {
public:
    virtual ~Asset() = default;
    // Where it was loaded from, without extension ("assets/weapons/pistol").
    const std::string& assetPath() const { return assetPath_; }
    void SetAssetPath(std::string path) { assetPath_ = std::move(path); }

    // Called once its authored fields are filled (e.g. to build a clip from its recipe).
    // False refuses the asset: the load fails with `error` as the message.
    virtual bool OnLoaded(std::string& /*error*/) { return true; }

    // An identity that saves refer to; the database refuses two assets with the same one.
    virtual std::optional<std::string> PersistentId() const { return std::nullopt; }
    // The authored field that holds the identity, for messages ("_guid"); empty if none.
    virtual std::string_view PersistentIdField() const { return {}; }

private:
    std::string assetPath_;
};

} // namespace engine
