/*
 * Drives the weapon shop screen. The SelectCategory event fills the item list from a socket's
 * children, and Step shows one of them and picks the buy, select or modify button from the
 * profile. Buy, Select and Modify act on the weapon that Step stored last. Modify unbinds the
 * browsing buttons and passes the weapon to WeaponModify, which returns through ShopActive, where
 * Init binds them again.
 */
#include "game/armoury/WeaponShopBrowser.h"

#include <string>

#include "game/armoury/WeaponAttachmentManager.h"
#include "game/armoury/WeaponModify.h"
#include "game/core/RunReset.h"
#include "game/player/Player.h"

namespace game {

namespace {

// The event is static, so its subscribers are not tied to the life of one browser; this gives
// RunReset the callback that empties it.
const RunReset::Registration kResetSelectCategory{[](void*) { WeaponShopBrowser::SelectCategory.Clear(); }};

void Show(const engine::Ref<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.get()) b->gameObject()->SetActive(shown);
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (engine::Text* t = text.get()) t->text = std::move(value);
}

// Matches by Guid, not by address. It is false without a player, so Step can use the player
// unchecked once this has returned true.
bool Owns(const Player* player, const WeaponData& weapon) {
    if (!player) return false;
    for (const PlayerWeaponData& owned : player->PlayerWeapons())
        if (owned.Weapon == weapon.Guid()) return true;
    return false;
}

// Wraps round at both ends.
int Wrapped(int current, int delta, int count) {
    // With five weapons, +1 from 4 gives 0 and -1 from 0 gives 4, while delta 0 keeps the index.
    // The count must be at least 1, which Step ensures by returning early on an empty list.
    if (delta > 0 && current >= count - 1) return 0;
    if (delta < 0 && current <= 0) return count - 1;
    return current + delta;
}

} // namespace

// The modify listener is added here and not in Init, because Modify leaves it in place and Init
// runs again on each return from the workshop. The price label is found inside the buy button.
void WeaponShopBrowser::Awake() {
    SelectCategory.Add(this, &WeaponShopBrowser::OnSelectCategory);
    if (engine::Button* buy = _buyButton.get()) _price = buy->GetComponentInChildren<engine::Text>(true);
    if (engine::Button* modify = _modifyButton.get()) modify->onClick.AddListener(this, &WeaponShopBrowser::Modify);
    Init();
}

// Sets the screen as it is before a category is open, hence the hidden arrows; ShopActive shows
// them again afterwards.
void WeaponShopBrowser::Init() {
    Show(_weapon, true);
    Show(_goLevels, true);
    Show(_next, false);
    Show(_previous, false);
    Show(_buyButton, false);
    Show(_modifyButton, false);
    SetText(_countAndCurrentIndex, "");
    if (engine::Button* b = _next.get()) b->onClick.AddListener(this, &WeaponShopBrowser::StepForward);
    if (engine::Button* b = _previous.get()) b->onClick.AddListener(this, &WeaponShopBrowser::StepBack);
    if (engine::Button* b = _buyButton.get()) b->onClick.AddListener(this, &WeaponShopBrowser::Buy);
    if (engine::Button* b = _select.get()) b->onClick.AddListener(this, &WeaponShopBrowser::Select);
}

void WeaponShopBrowser::OnSelectCategory(engine::Transform* socket, const WeaponDataContainer* container,
                                         game::SelectCategory* button) {
    // All looks go off before the chosen button's look goes on, since that button may be in this
    // list as well.
    for (const engine::Ref<game::SelectCategory>& b : _categoryButtons)
        if (game::SelectCategory* category = b.get()) category->SetActiveLook(false);
    _currentElement = 0;
    _currentItems.clear();
    // Child order is the link to the container: child 2 is shown with the data of weapon 2. A null
    // socket leaves the list empty, and Step then returns at once.
    if (socket)
        for (int i = 0; i < socket->childCount(); ++i) _currentItems.emplace_back(socket->GetChild(i)->gameObject());
    _currentContainer = container;
    Show(_next, true);
    Show(_previous, true);
    Show(_buyButton, true);
    // All sockets go off before the chosen one goes on; the reverse order would hide it again if
    // it is listed here.
    for (const engine::Ref<engine::Transform>& s : _sockets)
        if (engine::Transform* t = s.get()) t->gameObject()->SetActive(false);
    for (const engine::Ref<engine::GameObject>& item : _currentItems) Show(item, false);
    if (button) button->SetActiveLook(true);
    if (socket) socket->gameObject()->SetActive(true);
    Step(0);
}

void WeaponShopBrowser::Step(int delta) {
    if (!_currentContainer || _currentItems.empty()) return;
    const int count = static_cast<int>(_currentItems.size());
    const int index = Wrapped(_currentElement, delta, count);
    // Hides the old entry before the index moves on; the minimum keeps an old index inside the
    // list.
    Show(_currentItems[static_cast<size_t>(std::min(_currentElement, count - 1))], false);
    _currentElement = index;
    // A socket may have more children than the container has weapons: with five children and three
    // weapons, index 4 gives null, and Buy and Select then do nothing.
    const WeaponData* weapon = index < static_cast<int>(_currentContainer->Weapons().size())
                                   ? _currentContainer->GetWeaponData(index)
                                   : nullptr;
    const engine::Ref<engine::GameObject>& item = _currentItems[static_cast<size_t>(index)];
    Player* player = Player::Instance();
    if (weapon && Owns(player, *weapon)) {
        Show(_buyButton, false);
        Show(_modifyButton, false);
        Show(_select, false);
        // The model is dressed from the profile each time it is shown, which is how a change made
        // in the workshop appears after ShopActive.
        if (engine::GameObject* o = item.get())
            if (auto* manager = o->GetComponentInChildren<WeaponAttachmentManager>(true))
                manager->SetAttachments(player->GetAttachmentsArray(*weapon));
        // An owned weapon has to be selected before it can be modified.
        if (player->IsSelectedWeapons(*weapon)) Show(_modifyButton, true);
        else Show(_select, true);
    } else {
        Show(_modifyButton, false);
        Show(_select, false);
        Show(_buyButton, true);
        if (weapon) SetText(_price, std::to_string(weapon->Price()) + "$");
    }
    SetText(_countAndCurrentIndex, std::to_string(index + 1) + "/" + std::to_string(count));
    Show(item, true);
    // Buy, Select and Modify read these two, and WeaponShopInfo compares the weapon pointer to
    // notice a change.
    _selectedWeapon = weapon;
    _currentActiveWeapon = item;
}

// Buying does not select the weapon: it only swaps the buy button for select. A refused payment
// changes no button.
void WeaponShopBrowser::Buy() {
    Player* player = Player::Instance();
    if (!player || !_selectedWeapon) return;
    if (!player->SpendMoney(*_selectedWeapon)) return;
    Show(_buyButton, false);
    Show(_select, true);
}

void WeaponShopBrowser::Select() {
    Player* player = Player::Instance();
    if (!player || !_selectedWeapon) return;
    // Containers are compared by address, so the category must raise the very object held in
    // _pistolContainer.
    const int slot = _currentContainer == _pistolContainer ? 0 : 1;
    player->SelectWeapon(*_selectedWeapon, slot);
    Show(_select, false);
    Show(_modifyButton, true);
}

// Unbinding comes before SetWeapon, which binds the workshop's handlers; done afterwards, it would
// remove them from shared buttons. The modify button is hidden but stays bound.
void WeaponShopBrowser::Modify() {
    SetText(_countAndCurrentIndex, "");
    Show(_weapon, false);
    Show(_goLevels, false);
    Show(_modifyButton, false);
    Show(_next, false);
    Show(_previous, false);
    Show(_buyButton, false);
    Show(_select, false);
    for (const engine::Ref<engine::Button>* b : {&_next, &_previous, &_buyButton, &_select})
        if (engine::Button* button = b->get()) button->onClick.RemoveAllListeners();
    if (WeaponModify* workshop = _weaponModifySystem.get())
        if (_selectedWeapon) workshop->SetWeapon(_currentActiveWeapon.get(), *_selectedWeapon);
}

// Init hides the arrows, so they are shown after it. Step(0) keeps the same weapon and reads its
// state from the profile again.
void WeaponShopBrowser::ShopActive() {
    Init();
    Show(_next, true);
    Show(_previous, true);
    Step(0);
}

// The price label is not registered because Awake finds it.
void WeaponShopBrowser::Reflect(engine::content::TypeBuilder<WeaponShopBrowser>& r) {
    r.Field("_pistolContainer", &WeaponShopBrowser::_pistolContainer);
    r.Field("_weaponModifySystem", &WeaponShopBrowser::_weaponModifySystem);
    r.Field("_sockets", &WeaponShopBrowser::_sockets);
    r.Field("_next", &WeaponShopBrowser::_next);
    r.Field("_previous", &WeaponShopBrowser::_previous);
    r.Field("_buyButton", &WeaponShopBrowser::_buyButton);
    r.Field("_modifyButton", &WeaponShopBrowser::_modifyButton);
    r.Field("_select", &WeaponShopBrowser::_select);
    r.Field("_countAndCurrentIndex", &WeaponShopBrowser::_countAndCurrentIndex);
    r.Field("_weapon", &WeaponShopBrowser::_weapon);
    r.Field("_goLevels", &WeaponShopBrowser::_goLevels);
    r.Field("_categoryButtons", &WeaponShopBrowser::_categoryButtons);
    r.Method("ShopActive", &WeaponShopBrowser::ShopActive);
}

} // namespace game
