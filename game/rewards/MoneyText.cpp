/*
 * Rereads the profile's total on enable and on each money change, so no running sum is kept here;
 * Refresh leaves the text alone while the widget or the profile is missing.
 */
#include "game/rewards/MoneyText.h"

#include "game/player/Player.h"

#include <string>

namespace game {

void MoneyText::Awake() {
    _text = GetComponent<engine::Text>();
    Player::MoneyChange.Add(this, &MoneyText::OnMoneyChange);
}

void MoneyText::OnEnable() {
    Refresh();
    // Without this wait the text would stay unset until the first money change.
    if (!Player::Instance()) StartCoroutine(RefreshWhenProfileReady());
}

engine::Routine MoneyText::RefreshWhenProfileReady() {
    co_await engine::WaitUntil([] { return Player::Instance() != nullptr; });
    Refresh();
}

// The profile's total is what counts, not the event's argument.
void MoneyText::OnMoneyChange(std::int32_t) { Refresh(); }

void MoneyText::Refresh() {
    engine::Text* text = _text.get();
    const Player* player = Player::Instance();
    if (!text || !player) return;
    text->text = std::to_string(player->Money()) + "$";
}

} // namespace game
