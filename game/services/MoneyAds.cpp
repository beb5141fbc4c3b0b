#include "game/services/MoneyAds.h"

#include "game/player/Player.h"

#include <charconv>

namespace game {

void MoneyAds::Awake() {
    if (_rewardText) {
        // "+{0}"
        char text[16] = {'+'};
        char* end = std::to_chars(text + 1, text + sizeof text, _moneyReward).ptr;
        _rewardText->text.assign(text, end);
    }
    // The video may finish after this offer has gone (a scene changed): then nobody is paid.
    _reward = [self = engine::Ref<MoneyAds>(this)] {
        if (self) self->Payout();
    };
}

void MoneyAds::CallReward() { Ads::RewardShow.Invoke(_reward); }

void MoneyAds::Payout() {
    if (Player* player = Player::Instance()) player->AddMoney(_moneyReward);
}

} // namespace game
