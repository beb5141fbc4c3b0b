#include "game/rewards/LevelReward.h"

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/platform/Log.h"
#include "game/core/GameFlowEvents.h"
#include "game/rewards/LevelNumberSource.h"

#include <limits>
#include <string>

namespace game {

LevelReward::Range LevelReward::PaymentRange(int32_t levelNumber) {
    if (levelNumber == 1) return {1000, 2000};
    if (levelNumber >= 2 && levelNumber <= 6) return {2000, 4000};
    if (levelNumber == 7) return {3000, 8000};
    return {0, 0};
}

void LevelReward::Awake() {
    GameFlowEvents::CallLevelPayment.Add(this, &LevelReward::Compute);
    GameFlowEvents::LevelStart.Add(this, &LevelReward::ResetPanel);
    GameFlowEvents::LevelClose.Add(this, &LevelReward::PayOnClose);
    if (engine::Button* button = _rewardButton.get()) button->onClick.AddListener(this, &LevelReward::RequestDoubling);
    // A video may finish after this panel has gone: then nobody is paid.
    _reward = [self = engine::Ref<LevelReward>(this)] {
        if (self) self->DoublingPayout();
    };
    if (_changer && !LevelNumber())
        engine::Log::Error("LevelReward on " + gameObject()->name() + ": _changer does not tell the level's number");
}

// The authored object may hold the level list beside other components: any of them may tell it.
const LevelNumberSource* LevelReward::LevelNumber() const {
    engine::Component* changer = _changer.get();
    if (!changer) return nullptr;
    if (const auto* source = dynamic_cast<const LevelNumberSource*>(changer)) return source;
    return changer->gameObject()->GetComponent<LevelNumberSource>();
}

Player* LevelReward::Profile() const {
    if (Player* player = _player.get()) return player;
    return Player::Instance();
}

void LevelReward::ResetPanel() {
    if (engine::Button* button = _rewardButton.get()) button->gameObject()->SetActive(false);
    if (engine::GameObject* payment = _payment.get()) payment->SetActive(false);
}

void LevelReward::Compute() {
    // A payment still shown belongs to an earlier completion: it is paid before the new one replaces it.
    if (_isRewardActive) Pay(1);
    const Player* player = Profile();
    const bool tutorial = player && player->IsActiveTutorial();
    if (tutorial) {
        _rewardAmount = kTutorialPayment;
    } else {
        const LevelNumberSource* source = LevelNumber();
        const Range range = PaymentRange(source ? source->CurrentLevel() : 0);
        _rewardAmount = range.max > range.min ? engine::Random::Range(range.min, range.max) : 0;
    }
    _isRewardActive = true;
    if (engine::GameObject* payment = _payment.get()) payment->SetActive(true);
    if (engine::Button* button = _rewardButton.get()) button->gameObject()->SetActive(!tutorial);
    ShowAmount();
}

void LevelReward::RequestDoubling() {
    if (!_isRewardActive) return;
    Ads::RewardShow.Invoke(_reward);
}

void LevelReward::DoublingPayout() {
    // A second video finishing, or one finishing after the level was closed, pays nothing more.
    if (!_isRewardActive) return;
    if (engine::Button* button = _rewardButton.get()) button->gameObject()->SetActive(false);
    Pay(2);
    if (engine::Animation* anim = _x2anim.get()) anim->Play();
}

void LevelReward::PayOnClose() { Pay(1); }

void LevelReward::OnApplicationQuit() { Pay(1); }

void LevelReward::Pay(int32_t multiplier) {
    if (!_isRewardActive) return;
    const int64_t amount = int64_t{_rewardAmount} * multiplier;
    _rewardAmount = static_cast<int32_t>(
        amount > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : amount);
    ShowAmount();
    // Marked paid first: a listener of the money change closing the level cannot pay it again.
    const int32_t paid = _rewardAmount;
    _rewardAmount = 0;
    _isRewardActive = false;
    engine::Log::Info("level payment paid: " + std::to_string(paid));
    if (Player* player = Profile()) player->AddMoney(paid);
}

void LevelReward::ShowAmount() {
    if (engine::Text* text = _rewardText.get()) text->text = std::to_string(_rewardAmount) + "$";
}

} // namespace game
