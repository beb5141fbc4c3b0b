#pragma once
#include <string>

namespace engine {

// Base of everything the asset database holds: data assets, clips, sprites, controllers.
// Shared and read-only once loaded.
class Asset {
public:
    virtual ~Asset() = default;
    // Where it was loaded from, without extension ("assets/weapons/pistol").
    const std::string& assetPath() const { return assetPath_; }
    void SetAssetPath(std::string path) { assetPath_ = std::move(path); }

private:
    std::string assetPath_;
};

} // namespace engine
