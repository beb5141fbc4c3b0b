/*
 * Turns a press of a category button into a filled display shelf and a request to open the
 * category. The first press copies each weapon of the container under the socket and fits its
 * attachments; every press then raises the browser's event.
 */
#include "game/armoury/SelectCategory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "game/armoury/WeaponAttachmentKits.h"
#include "game/armoury/WeaponShopBrowser.h"

namespace game {

void SelectCategory::Awake() {
    if (!_image) _image = GetComponent<engine::Image>();
    // Taken before any call to SetActiveLook, which needs it to undo the active look.
    if (engine::Image* image = _image.get()) _defaultSprite = image->sprite;
    if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener(this, &SelectCategory::Press);
}

void SelectCategory::Press() {
    // The flag is set before building, so later presses reopen the category without stacking a
    // second set of weapons under the socket.
    if (!_isCalled) {
        _isCalled = true;
        if (_container && _socket)
            for (const WeaponData* weapon : _container->Weapons())
                if (weapon && weapon->WeaponReference()) {
                    engine::GameObject* shown = engine::Instantiate(*weapon->WeaponReference(), _socket.get());
                    if (shown) WeaponAttachmentKits::Fit(*shown, *weapon);
                    // Names that a weapon lacks are skipped, so one list can serve differently
                    // built weapons.
                    for (const std::string& name : _hiddenOnDisplay)
                        if (engine::Transform* part = shown ? shown->transform()->Find(name) : nullptr)
                            part->gameObject()->SetActive(false);
                }
    }
    WeaponShopBrowser::SelectCategory.Invoke(_socket.get(), _container, this);
}

void SelectCategory::SetActiveLook(bool active) {
    if (engine::Image* image = _image.get()) image->sprite = active ? _activeSprite : _defaultSprite;
}

} // namespace game
