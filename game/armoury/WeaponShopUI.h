#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

// Switches the armoury screen between the weapon shop and the workshop: everything of both is hidden
// and unbound, then the chosen panel is shown.
class WeaponShopUI : public engine::Component {
public:
    enum class ShopState : int { shop = 0, workshop = 1 };

    engine::Ref<engine::Button> Previous;
    engine::Ref<engine::Button> Next;
    engine::Ref<engine::Button> Buy;
    engine::Ref<engine::Button> GoShop;
    engine::Ref<engine::Button> Modify;
    engine::Ref<engine::Button> AttachAccess;
    engine::Ref<engine::Text> _price;
    engine::Ref<engine::Text> _amount;
    engine::Ref<engine::GameObject> _weapons;
    engine::Ref<engine::GameObject> _attachments;

    void SwitchState(ShopState state);
    // The same from an authored call: 0 the shop, 1 the workshop.
    void SwitchStateTo(int state) { SwitchState(static_cast<ShopState>(state)); }

    STRIKE_REFLECT(WeaponShopUI, engine::Component) {
        r.Field("Previous", &WeaponShopUI::Previous);
        r.Field("Next", &WeaponShopUI::Next);
        r.Field("Buy", &WeaponShopUI::Buy);
        r.Field("GoShop", &WeaponShopUI::GoShop);
        r.Field("Modify", &WeaponShopUI::Modify);
        r.Field("AttachAccess", &WeaponShopUI::AttachAccess);
        r.Field("_price", &WeaponShopUI::_price);
        r.Field("_amount", &WeaponShopUI::_amount);
        r.Field("_weapons", &WeaponShopUI::_weapons);
        r.Field("_attachments", &WeaponShopUI::_attachments);
        r.Method("SwitchState", &WeaponShopUI::SwitchStateTo);
    }
};

} // namespace game
