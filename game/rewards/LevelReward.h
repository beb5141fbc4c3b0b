#pragma once
#include "engine/animation/Animation.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/player/Player.h"
#include "game/services/Ads.h"

#include <cstdint>

namespace game {

class LevelNumberSource;

// The payment of a completed level on the level-end panel: drawn when the level is completed,
// doubled once by a rewarded video watched to the end, and paid exactly once, by the doubling, by
// closing the level or by quitting. Put it on an object of the menu that stays active.
class LevelReward : public engine::Component {
public:
    // The menu's level list (any component that tells the current level's number).
    engine::Ref<engine::Component> _changer;
    engine::Ref<Player> _player;
    engine::Ref<engine::GameObject> _payment;
    engine::Ref<engine::Text> _rewardText;
    engine::Ref<engine::Button> _rewardButton;
    engine::Ref<engine::Animation> _x2anim;

    // The payment range [min, max) of a level number; 3500 while the tutorial runs.
    struct Range {
        int32_t min = 0;
        int32_t max = 0;
    };
    static Range PaymentRange(int32_t levelNumber);
    static constexpr int32_t kTutorialPayment = 3500;

    void Awake() override;
    void OnApplicationQuit() override;

    // Button action: asks for a rewarded video that doubles the payment.
    void RequestDoubling();

    // Shown and not yet paid.
    bool IsRewardActive() const { return _isRewardActive; }
    int32_t RewardAmount() const { return _rewardAmount; }

    STRIKE_REFLECT(LevelReward, engine::Component) {
        r.Field("_changer", &LevelReward::_changer);
        r.Field("_player", &LevelReward::_player);
        r.Field("_payment", &LevelReward::_payment);
        r.Field("_rewardText", &LevelReward::_rewardText);
        r.Field("_rewardButton", &LevelReward::_rewardButton);
        r.Field("_x2anim", &LevelReward::_x2anim);
        r.Method("RequestDoubling", &LevelReward::RequestDoubling);
    }

private:
    void Compute();
    void ResetPanel();
    void PayOnClose();
    void DoublingPayout();
    void Pay(int32_t multiplier);
    void ShowAmount();
    Player* Profile() const;
    const LevelNumberSource* LevelNumber() const;

    int32_t _rewardAmount = 0;
    Ads::Reward _reward;
    bool _isRewardActive = false;
};

} // namespace game
