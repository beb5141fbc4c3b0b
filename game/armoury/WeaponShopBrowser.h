#pragma once
#include <vector>

#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/armoury/SelectCategory.h"
#include "game/shop/WeaponDataContainer.h"

namespace game {

class WeaponModify;

// The weapon shop: browses a category's weapons on its display socket, buys them, puts owned ones
// into the carried slots (pistols into slot 0, any other category into slot 1) and hands the shown
// weapon to the workshop. Money and ownership are the profile's.
class WeaponShopBrowser : public engine::Component {
public:
    // Raised by a category button with its socket, its category and itself.
    static inline engine::Event<engine::Transform*, const WeaponDataContainer*, game::SelectCategory*> SelectCategory;

    const WeaponDataContainer* _pistolContainer = nullptr; // its weapons go to slot 0
    engine::Ref<WeaponModify> _weaponModifySystem;
    std::vector<engine::Ref<engine::Transform>> _sockets;
    engine::Ref<engine::Button> _next;
    engine::Ref<engine::Button> _previous;
    engine::Ref<engine::Button> _buyButton;
    engine::Ref<engine::Button> _modifyButton;
    engine::Ref<engine::Button> _select;
    engine::Ref<engine::Text> _countAndCurrentIndex;
    engine::Ref<engine::GameObject> _weapon;   // the weapon browsing panel
    engine::Ref<engine::GameObject> _goLevels; // leads on to the level list
    std::vector<engine::Ref<game::SelectCategory>> _categoryButtons;

    void Awake() override;
    // Back from the workshop: the buttons are the shop's again and the shown weapon wears its
    // fitted attachments.
    void ShopActive();
    void Step(int delta);
    void Buy();
    void Select();
    void Modify();

    // Browsing state, for the screen and its tests.
    const std::vector<engine::Ref<engine::GameObject>>& CurrentItems() const { return _currentItems; }
    const WeaponDataContainer* CurrentContainer() const { return _currentContainer; }
    int CurrentElement() const { return _currentElement; }
    const WeaponData* SelectedWeapon() const { return _selectedWeapon; }
    engine::GameObject* CurrentActiveWeapon() const { return _currentActiveWeapon.get(); }
    engine::Text* PriceLabel() const { return _price.get(); }

    // Defined with the class's code: the shop and the workshop refer to each other.
    STRIKE_REFLECT(WeaponShopBrowser, engine::Component);

private:
    void Init();
    void OnSelectCategory(engine::Transform* socket, const WeaponDataContainer* container,
                          game::SelectCategory* button);
    void StepForward() { Step(+1); }
    void StepBack() { Step(-1); }

    engine::Ref<engine::Text> _price; // the buy button's label
    std::vector<engine::Ref<engine::GameObject>> _currentItems;
    const WeaponDataContainer* _currentContainer = nullptr;
    int _currentElement = 0;
    const WeaponData* _selectedWeapon = nullptr;
    engine::Ref<engine::GameObject> _currentActiveWeapon;
};

} // namespace game
