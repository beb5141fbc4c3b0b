/*
 * Runs the attachment screen for one weapon. SetWeapon opens it with the indices fitted in the
 * profile, a tab fills the list for one attachment type, and Step moves through that list and
 * decides between buy, select and fitted. Ownership and fitting are asked of Player; the state
 * kept here is the open list, the index on display and the last index per type. Step, Buy and Fit
 * do nothing until a tab has opened a list. BackToShop unbinds the buttons and then lets the shop
 * bind its own.
 */
#include "game/armoury/WeaponModify.h"

#include <string>

#include "game/armoury/WeaponAttachmentManager.h"
#include "game/armoury/WeaponShopBrowser.h"
#include "game/player/Player.h"
#include "game/shop/Price.h"
#include "game/ui/FailedMessagesPresenter.h"

namespace game {

namespace {

// Told to the player when an attachment costs more than the money there is.
constexpr std::string_view kNotEnoughMoneyKey = "FailedMessage.NotEnoughMoney";

void Show(const engine::Ref<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.get()) b->gameObject()->SetActive(shown);
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

// Keeps one entry per item in the same order. An empty reference becomes a null object instead of
// being dropped, because the position is the attachment's index for price, ownership and fitting:
// without item 1 of three, item 2 would slide to index 1.
template <class T>
void ObjectsOf(const std::vector<engine::Ref<T>>& list, std::vector<engine::Ref<engine::GameObject>>& out) {
    out.clear();
    for (const engine::Ref<T>& item : list) out.emplace_back(item ? item->gameObject() : nullptr);
}

} // namespace

// Bound once here; BackToShop does not remove it, unlike the listeners SetWeapon adds at each
// opening.
void WeaponModify::Awake() {
    if (engine::GameObject* panel = _goShopButton.get())
        if (auto* back = panel->GetComponentInChildren<engine::Button>(true))
            back->onClick.AddListener(this, &WeaponModify::BackToShop);
}

// Returns a reference so that one switch serves both reading and writing. A value outside the
// named cases lands on the scope index, which is why SetWeapon checks the range first: a stored
// type 7 would otherwise overwrite the scope.
std::int32_t& WeaponModify::LastOf(AccessoriesType type) {
    switch (type) {
    case AccessoriesType::Muzzle: return _lastMuzzleElemet;
    case AccessoriesType::Laser: return _lastLaserElemet;
    case AccessoriesType::Grip: return _lastGripElemet;
    default: return _lastScopeElemet;
    }
}

// The cast lets a const reader share LastOf's switch; the value is copied out and nothing is
// written through the reference.
int WeaponModify::LastDisplayed(AccessoriesType type) const { return const_cast<WeaponModify*>(this)->LastOf(type); }

void WeaponModify::SetWeapon(engine::GameObject* weapon, const WeaponData& data) {
    // Zeroed first, since the profile may have no entry for a type; such a type starts at index 0,
    // the free one.
    _lastScopeElemet = _lastMuzzleElemet = _lastLaserElemet = _lastGripElemet = 0;
    if (const Player* player = Player::Instance()) {
        if (const auto fitted = player->GetAttachmentsArray(data))
            for (const auto& [type, index] : *fitted)
                if (static_cast<std::int32_t>(type) >= 0 && static_cast<std::int32_t>(type) <= 3) LastOf(type) = index;
    }
    // No type is chosen yet, so the list stays closed until a tab calls ChooseType.
    _listOpen = false;
    _currentListAccessories.clear();
    // A pointer, not a copy: the data must outlive the workshop's use of it.
    _currentWeapon = &data;
    _attachmentManager = weapon ? weapon->GetComponentInChildren<WeaponAttachmentManager>(true) : nullptr;
    Show(_attachments, true);
    Show(_goShopButton, true);
    // Added at each opening and taken off in BackToShop, so the two calls belong in pairs.
    if (engine::Button* b = _next.get()) b->onClick.AddListener(this, &WeaponModify::StepForward);
    if (engine::Button* b = _previous.get()) b->onClick.AddListener(this, &WeaponModify::StepBack);
    if (engine::Button* b = _buyButton.get()) b->onClick.AddListener(this, &WeaponModify::Buy);
    if (engine::Button* b = _selectButton.get()) b->onClick.AddListener(this, &WeaponModify::Fit);
    Show(_next, false);
    Show(_previous, false);
    Show(_buyButton, false);
}

// Marks the tab, refills the list and resumes at the index last displayed for this type: leaving
// scopes at index 2 for grips and coming back shows scope 2 again.
void WeaponModify::ChooseType(AccessoriesType type) {
    if (!_currentWeapon) return; // the workshop is not open
    const std::pair<AccessoriesType, engine::Ref<engine::Image>*> tabs[] = {
        {AccessoriesType::Scope, &_scopes},
        {AccessoriesType::Muzzle, &_supressors},
        {AccessoriesType::Laser, &_laserAndFlashlights},
        {AccessoriesType::Grip, &_grips}};
    for (const auto& [tabType, image] : tabs)
        if (engine::Image* i = image->get()) i->sprite = tabType == type ? _activeSprite : _defaultSprite;
    _currentType = type;
    _currentListAccessories.clear();
    // Without a manager the list stays empty, and Step then hides the buy and select buttons.
    if (const WeaponAttachmentManager* manager = _attachmentManager.get()) {
        switch (type) {
        case AccessoriesType::Scope: ObjectsOf(manager->AvailableScopes(), _currentListAccessories); break;
        case AccessoriesType::Muzzle: ObjectsOf(manager->AvailableMuzzles(), _currentListAccessories); break;
        case AccessoriesType::Laser:
            ObjectsOf(manager->AvailableLasersAndFlashlights(), _currentListAccessories);
            break;
        case AccessoriesType::Grip: ObjectsOf(manager->AvailableGrips(), _currentListAccessories); break;
        }
    }
    // Must be set before Step, which returns at once while the list is closed.
    _listOpen = true;
    _currentElement = LastOf(type);
    Show(_next, true);
    Show(_previous, true);
    Show(_buyButton, true);
    // Comes last because it corrects the buy button shown just above according to what is fitted
    // and owned.
    Step(0);
}

// Only the sign of delta counts, and 0 redraws the current entry, which also picks up changes in
// the profile.
void WeaponModify::Step(int delta) {
    if (!_listOpen || !_currentWeapon) return;
    const int count = static_cast<int>(_currentListAccessories.size());
    if (count == 0) {
        // A weapon without attachments of this kind: nothing to show or sell.
        Show(_buyButton, false);
        Show(_selectButton, false);
        Show(_selected, false);
        return;
    }
    int index = _currentElement;
    if (index < 0 || index >= count) index = 0; // a fitted index the list no longer holds
    // Wraps at both ends: with four entries, forward from 3 gives 0 and back from 0 gives 3.
    if (delta > 0) index = index >= count - 1 ? 0 : index + 1;
    else if (delta < 0) index = index <= 0 ? count - 1 : index - 1;
    // Hides the old entry, so it must run before the index is overwritten. The range is checked
    // again because the stored index may not fit this list.
    if (_currentElement >= 0 && _currentElement < count)
        Show(_currentListAccessories[static_cast<size_t>(_currentElement)], false);
    _currentElement = index;

    const Player* player = Player::Instance();
    const int active = player ? player->GetActiveModifiactions(*_currentWeapon, _currentType) : 0;
    // Fitted is tested before owned, since a fitted attachment is normally owned too. With 2
    // fitted and 1 also owned, index 2 shows the marker, 0 and 1 offer select, and 3 offers buy.
    if (index == active) {
        Show(_buyButton, false);
        Show(_selectButton, false);
        Show(_selected, true);
    } else if (index == 0 || (player && player->DoPlayerHaveThisModifications(*_currentWeapon, _currentType, index))) {
        Show(_buyButton, false);
        Show(_selectButton, true);
        Show(_selected, false);
    } else {
        Show(_selected, false);
        Show(_selectButton, false);
        Show(_buyButton, true);
        // The price is read in this branch alone, so _modifyPrice keeps its earlier figure while
        // an owned or fitted entry is on display.
        const engine::GameObject* item = _currentListAccessories[static_cast<size_t>(index)].get();
        const Price* price = item ? item->GetComponent<Price>() : nullptr;
        _modifyPrice = price ? price->AttachPrice() : -1; // an attachment without a price is not for sale
        if (engine::Text* text = _price.get()) text->text = std::to_string(_modifyPrice) + "$";
    }
    Show(_currentListAccessories[static_cast<size_t>(index)], true);
    // Remembers what was displayed, not what is fitted, so an attachment that was only looked at
    // comes up again when its tab is reopened.
    LastOf(_currentType) = index;
    if (LocalizationText* name = _attachmentName.get()) {
        const engine::GameObject* item = _currentListAccessories[static_cast<size_t>(index)].get();
        // Index 0 never uses its own tag. A missing tag or empty description falls back to
        // _standardKey, and if that is empty too the label keeps its text.
        const Price* tag = item && index > 0 ? item->GetComponent<Price>() : nullptr;
        const std::string& key = tag && !tag->Description().empty() ? tag->Description() : _standardKey;
        if (!key.empty()) name->Text(key);
    }
}

// Pays for the entry Step displayed last, at the price Step stored. A refused payment leaves the
// buttons as they were. After a successful one Fit runs at once, hiding the select button again
// and showing the fitted marker.
void WeaponModify::Buy() {
    Player* player = Player::Instance();
    if (!player || !_currentWeapon || !_listOpen) return;
    if (!player->SpendMoney(*_currentWeapon, _modifyPrice, _currentType, _currentElement)) {
        if (FailedMessagesPresenter* messages = FailedMessagesPresenter::Instance())
            messages->SearchText(kNotEnoughMoneyKey);
        return;
    }
    Show(_selectButton, true);
    Show(_buyButton, false);
    Fit();
}

// Expects the displayed index to be free or owned: Step offers the select button just for those,
// and Buy calls this after paying.
void WeaponModify::Fit() {
    Player* player = Player::Instance();
    if (!player || !_currentWeapon || !_listOpen) return;
    player->SetActiveAttachments(*_currentWeapon, _currentType, _currentElement);
    Show(_selectButton, false);
    Show(_selected, true);
}

void WeaponModify::BackToShop() {
    // An attachment that was only previewed must not stay on the weapon. With 1 fitted and 3 on
    // display the whole list ends up hidden here, and the shop's Step then applies the profile's
    // attachments to an owned weapon.
    if (_listOpen) {
        for (const engine::Ref<engine::GameObject>& item : _currentListAccessories) Show(item, false);
        const Player* player = Player::Instance();
        const int active = player && _currentWeapon ? player->GetActiveModifiactions(*_currentWeapon, _currentType) : 0;
        if (active == _currentElement && _currentElement >= 0 &&
            _currentElement < static_cast<int>(_currentListAccessories.size()))
            Show(_currentListAccessories[static_cast<size_t>(_currentElement)], true);
    }
    for (const engine::Ref<engine::Image>* tab : {&_scopes, &_supressors, &_grips, &_laserAndFlashlights})
        if (engine::Image* i = tab->get()) i->sprite = _defaultSprite;
    Show(_selectButton, false);
    Show(_selected, false);
    Show(_attachments, false);
    Show(_goShopButton, false);
    // Has to happen before ShopActive, whose Init binds the shop's handlers; the other order would
    // strip them from any button both screens use.
    for (const engine::Ref<engine::Button>* b : {&_next, &_previous, &_buyButton})
        if (engine::Button* button = b->get()) button->onClick.RemoveAllListeners();
    // Only Fit is taken off here; other listeners on this button stay.
    if (engine::Button* b = _selectButton.get()) b->onClick.RemoveListener(this, &WeaponModify::Fit);
    _listOpen = false;
    _currentListAccessories.clear();
    if (WeaponShopBrowser* shop = weaponShopBrowser.get()) shop->ShopActive();
}

// The tab handlers are registered by name because nothing here binds them, while the step, buy and
// fit handlers are bound in SetWeapon.
void WeaponModify::Reflect(engine::content::TypeBuilder<WeaponModify>& r) {
    r.Field("_next", &WeaponModify::_next);
    r.Field("_previous", &WeaponModify::_previous);
    r.Field("_buyButton", &WeaponModify::_buyButton);
    r.Field("_selectButton", &WeaponModify::_selectButton);
    r.Field("_goShopButton", &WeaponModify::_goShopButton);
    r.Field("_price", &WeaponModify::_price);
    r.Field("_attachments", &WeaponModify::_attachments);
    r.Field("_selected", &WeaponModify::_selected);
    r.Field("_scopes", &WeaponModify::_scopes);
    r.Field("_supressors", &WeaponModify::_supressors);
    r.Field("_grips", &WeaponModify::_grips);
    r.Field("_laserAndFlashlights", &WeaponModify::_laserAndFlashlights);
    r.Field("weaponShopBrowser", &WeaponModify::weaponShopBrowser);
    r.Field("_attachmentName", &WeaponModify::_attachmentName);
    r.Field("_standardKey", &WeaponModify::_standardKey);
    r.Field("_defaultSprite", &WeaponModify::_defaultSprite);
    r.Field("_activeSprite", &WeaponModify::_activeSprite);
    r.Method("ScopeChange", &WeaponModify::ScopeChange);
    r.Method("MuzzleChange", &WeaponModify::MuzzleChange);
    r.Method("LaserChange", &WeaponModify::LaserChange);
    r.Method("GripChange", &WeaponModify::GripChange);
    r.Method("BackToShop", &WeaponModify::BackToShop);
}

} // namespace game
