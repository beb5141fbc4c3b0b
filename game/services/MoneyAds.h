#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/services/Ads.h"

namespace game {

// A money-for-video offer: its button plays a rewarded video, and the money is paid only when the
// video has been watched to the end.
class MoneyAds : public engine::Component {
public:
    void Awake() override;
    // Button action.
    void CallReward();

    STRIKE_REFLECT(MoneyAds, engine::Component) {
        r.Field("_moneyReward", &MoneyAds::_moneyReward);
        r.Field("_rewardText", &MoneyAds::_rewardText);
        r.Method("CallReward", &MoneyAds::CallReward);
    }

private:
    void Payout();

    int32_t _moneyReward = 0;
    engine::Ref<engine::Text> _rewardText;
    Ads::Reward _reward;
};

} // namespace game
