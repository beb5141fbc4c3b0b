/*
 * Turns an interaction into a request for a rewarded video and hands over a callback, made in
 * Awake, that runs Payout. Payout and Change both set the open flags and call Open, but Payout
 * alone shows cards, plays the sound, gives the reward and raises the environment and analytics
 * events. While _isActive is set, Interact and Payout return at once.
 */
#include "game/rewards/RewardBox.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/interaction/ChanagableEnvironmentScene.h"
#include "game/rewards/RewardPresenter.h"
#include "game/services/AnalyticsEvents.h"

#include <string_view>

namespace game {

namespace {

// Falls back to the object's own scene when there is no world or no active scene, and to an empty
// name when that is missing too.
std::string_view ActiveSceneName(const engine::GameObject& fallback) {
    const engine::Scene* scene =
        engine::World::current() ? engine::World::current()->scenes().GetActiveScene() : nullptr;
    if (!scene) scene = fallback.scene();
    return scene ? std::string_view(scene->name()) : std::string_view();
}

} // namespace

void RewardBox::Awake() {
    // A video finishing after the box's level has gone pays nobody.
    _reward = [self = engine::Ref<RewardBox>(this)] {
        if (self) self->Payout();
    };
}

void RewardBox::Interact(std::optional<bool> /*state*/) {
    if (_isActive) return;
    if (Ads* ads = Ads::Instance()) ads->ShowADRewarded(_reward);
    else engine::Log::Info("RewardBox " + gameObject()->name() + ": no advertising service to show a video");
    AnalyticsEvents::TryRewardBox(ActiveSceneName(*gameObject()), _rewardBoxName);
}

void RewardBox::Payout() {
    // A second video report (or one after a restore) must not pay again.
    if (_isActive) return;
    // Both flags are set before the events below, so a listener asking IsActive already sees an
    // open box.
    _isActivated = true;
    _isActive = true;
    Open();
    if (_rewardContainer) {
        if (RewardPresenter* presenter = RewardPresenter::Instance())
            presenter->ShowReward(_rewardContainer->RewardContainer());
    }
    if (engine::AudioSource* audio = _boxAudio.get()) audio->Play();
    if (_rewardContainer)
        for (const RewardContainer& pair : _rewardContainer->RewardContainer()) pair.Add();
    ChanagableEnvironmentScene::Change.Invoke();
    AnalyticsEvents::GiveRewardBox(ActiveSceneName(*gameObject()), _rewardBoxName);
}

void RewardBox::Change(bool state) {
    _isActivated = state;
    _isActive = state;
    if (state) Open();
}

void RewardBox::Open() {
    for (const engine::Ref<engine::MeshRenderer>& outline : _outline)
        if (outline) outline->SetEnabled(false);
    for (const engine::Ref<engine::Animation>& animation : _boxOpenAnimation)
        if (animation) animation->Play();
}

} // namespace game
