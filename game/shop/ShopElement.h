#pragma once
#include <cstdint>
#include <string>

#include "engine/content/Reflect.h"
#include "engine/ui/Sprite.h"
#include "game/persistence/GuidAsset.h"

namespace game {

// Anything the player can own or be given: an authored, read-only catalogue entry whose Guid is what
// the profile stores.
class ShopElement : public GuidAsset {
public:
    ~ShopElement() override;

    // Money units; a negative price can never be paid.
    std::int32_t Price() const { return _price; }
    // Localisation key of the display name.
    const std::string& Name() const { return _nameLocalizationKey; }
    // Localisation key of the description.
    const std::string& Description() const { return _descriptionLocalizationKey; }
    // Shown by the reward cards; may be null.
    const engine::Sprite* Icon() const { return _icon; }

    // Gives count of this element to the player; the kind decides what that means (nothing here).
    virtual void Add(int count) const;

    // Authored fields.
    std::int32_t _price = 0;
    std::string _nameLocalizationKey;
    std::string _descriptionLocalizationKey;
    const engine::Sprite* _icon = nullptr;

    STRIKE_REFLECT(ShopElement, GuidAsset) {
        r.Field("_price", &ShopElement::_price);
        r.Field("_nameLocalizationKey", &ShopElement::_nameLocalizationKey);
        r.Field("_descriptionLocalizationKey", &ShopElement::_descriptionLocalizationKey);
        r.Field("_icon", &ShopElement::_icon);
    }
};

} // namespace game
