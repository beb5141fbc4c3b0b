#pragma once
#include <string>
#include <vector>

#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/shop/WeaponDataContainer.h"

namespace game {

// A category button of the weapon shop: the first press builds the category's weapons under its
// display socket, every press opens the category.
class SelectCategory : public engine::Component {
public:
    engine::Ref<engine::Transform> _socket;
    const WeaponDataContainer* _container = nullptr;
    const engine::Sprite* _activeSprite = nullptr;
    const engine::Sprite* _defaultSprite = nullptr; // the image's own, taken when created
    engine::Ref<engine::Image> _image;
    bool _isCalled = false;
    // Children of each displayed weapon that a shelf does not show (the first-person arms).
    std::vector<std::string> _hiddenOnDisplay;

    void Awake() override;
    // What pressing the button does.
    void Press();
    void SetActiveLook(bool active);

    STRIKE_REFLECT(SelectCategory, engine::Component) {
        r.Field("_socket", &SelectCategory::_socket);
        r.Field("_container", &SelectCategory::_container);
        r.Field("_activeSprite", &SelectCategory::_activeSprite);
        r.Field("_hiddenOnDisplay", &SelectCategory::_hiddenOnDisplay);
        r.Method("Press", &SelectCategory::Press);
    }
};

} // namespace game
