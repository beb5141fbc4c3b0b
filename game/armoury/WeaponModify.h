#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/persistence/AccessoriesType.h"
#include "game/shop/WeaponData.h"
#include "game/ui/LocalizationText.h"

namespace game {

class WeaponAttachmentManager;
class WeaponShopBrowser;

// The workshop: walks one attachment list of the shown weapon at a time, sells attachments (index 0
// is free) and fits them through the profile. Buying fits at once.
class WeaponModify : public engine::Component {
public:
    engine::Ref<engine::Button> _next;
    engine::Ref<engine::Button> _previous;
    engine::Ref<engine::Button> _buyButton;
    engine::Ref<engine::Button> _selectButton;
    engine::Ref<engine::GameObject> _goShopButton; // panel holding the back-to-shop button
    engine::Ref<engine::Text> _price;
    engine::Ref<engine::GameObject> _attachments; // the workshop panel
    engine::Ref<engine::GameObject> _selected;    // shown on the fitted attachment
    engine::Ref<engine::Image> _scopes;
    engine::Ref<engine::Image> _supressors;
    engine::Ref<engine::Image> _grips;
    engine::Ref<engine::Image> _laserAndFlashlights;
    engine::Ref<WeaponShopBrowser> weaponShopBrowser;
    // Optional: the name of the attachment on display (its price tag's description; the free first
    // one shows _standardKey).
    engine::Ref<LocalizationText> _attachmentName;
    std::string _standardKey;
    const engine::Sprite* _defaultSprite = nullptr;
    const engine::Sprite* _activeSprite = nullptr;

    void Awake() override;
    // Opens the workshop on the shown weapon object.
    void SetWeapon(engine::GameObject* weapon, const WeaponData& data);
    void ScopeChange() { ChooseType(AccessoriesType::Scope); }
    void MuzzleChange() { ChooseType(AccessoriesType::Muzzle); }
    void LaserChange() { ChooseType(AccessoriesType::Laser); }
    void GripChange() { ChooseType(AccessoriesType::Grip); }
    void Step(int delta);
    void Buy();
    void Fit();
    void BackToShop();

    // Workshop state, for the screen and its tests.
    bool ListOpen() const { return _listOpen; }
    AccessoriesType CurrentType() const { return _currentType; }
    int CurrentElement() const { return _currentElement; }
    int LastDisplayed(AccessoriesType type) const;
    int ModifyPrice() const { return _modifyPrice; }
    const std::vector<engine::Ref<engine::GameObject>>& CurrentListAccessories() const {
        return _currentListAccessories;
    }

    // Defined with the class's code: the shop and the workshop refer to each other.
    STRIKE_REFLECT(WeaponModify, engine::Component);

private:
    void ChooseType(AccessoriesType type);
    std::int32_t& LastOf(AccessoriesType type);
    void StepForward() { Step(+1); }
    void StepBack() { Step(-1); }

    engine::Ref<WeaponAttachmentManager> _attachmentManager;
    std::vector<engine::Ref<engine::GameObject>> _currentListAccessories;
    bool _listOpen = false;
    int _currentElement = 0;
    std::int32_t _lastScopeElemet = 0;
    std::int32_t _lastMuzzleElemet = 0;
    std::int32_t _lastLaserElemet = 0;
    std::int32_t _lastGripElemet = 0;
    AccessoriesType _currentType = AccessoriesType::Scope;
    const WeaponData* _currentWeapon = nullptr;
    std::int32_t _modifyPrice = 0;
};

} // namespace game
