/*
 * Resets the armoury's buttons, labels and panels and then shows the one panel that belongs to the
 * requested state.
 */
#include "game/armoury/WeaponShopUI.h"

namespace game {

void WeaponShopUI::SwitchState(ShopState state) {
    const engine::Ref<engine::Button>* buttons[] = {&Previous, &Next, &Buy, &GoShop, &Modify, &AttachAccess};
    for (const engine::Ref<engine::Button>* b : buttons)
        if (engine::Button* button = b->get()) button->gameObject()->SetActive(false);
    for (const engine::Ref<engine::Text>* t : {&_price, &_amount})
        if (engine::Text* text = t->get()) text->gameObject()->SetActive(false);
    for (const engine::Ref<engine::GameObject>* p : {&_weapons, &_attachments})
        if (engine::GameObject* panel = p->get()) panel->SetActive(false);
    if (engine::Text* text = _price.get()) text->text = "0$";
    if (engine::Text* text = _amount.get()) text->text = "0/0";
    // Removes all listeners, whoever added them, so code that needs these buttons must bind after
    // the switch.
    for (const engine::Ref<engine::Button>* b : buttons)
        if (engine::Button* button = b->get()) button->onClick.RemoveAllListeners();
    switch (state) {
    case ShopState::shop:
        if (engine::GameObject* panel = _weapons.get()) panel->SetActive(true);
        break;
    case ShopState::workshop:
        if (engine::GameObject* panel = _attachments.get()) panel->SetActive(true);
        break;
    // SwitchStateTo casts any integer, so a value such as 2 can arrive; both panels then stay
    // hidden.
    default: break;
    }
}

} // namespace game
