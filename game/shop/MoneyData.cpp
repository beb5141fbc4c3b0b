#include "game/shop/MoneyData.h"

#include "engine/platform/Log.h"
#include "game/player/Player.h"

namespace game {

MoneyData::~MoneyData() = default;

void MoneyData::Add(int count) const {
    Player* player = Player::Instance();
    if (!player) {
        engine::LogError("money " + Name() + " not given: no player profile");
        return;
    }
    player->AddMoney(count);
}

}  // namespace game
