#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "game/armoury/WeaponShopBrowser.h"
#include "game/shop/WeaponData.h"
#include "game/ui/LocalizationText.h"

namespace game {

// The shop's card of the weapon on display: its name, description and four bars read from the weapon
// object itself (damage, rate of fire, accuracy, magazine), rewritten when another weapon is shown.
class WeaponShopInfo : public engine::Component {
public:
    engine::Ref<WeaponShopBrowser> _browser;
    engine::Ref<LocalizationText> _name;
    engine::Ref<LocalizationText> _description;
    engine::Ref<engine::Image> _damage;
    engine::Ref<engine::Image> _rate;
    engine::Ref<engine::Image> _accuracy;
    engine::Ref<engine::Image> _magazine;

    void LateUpdate() override;

    STRIKE_REFLECT(WeaponShopInfo, engine::Component) {
        r.Field("_browser", &WeaponShopInfo::_browser);
        r.Field("_name", &WeaponShopInfo::_name);
        r.Field("_description", &WeaponShopInfo::_description);
        r.Field("_damage", &WeaponShopInfo::_damage);
        r.Field("_rate", &WeaponShopInfo::_rate);
        r.Field("_accuracy", &WeaponShopInfo::_accuracy);
        r.Field("_magazine", &WeaponShopInfo::_magazine);
    }

private:
    const WeaponData* _shown = nullptr;
};

} // namespace game
