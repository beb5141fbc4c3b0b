/*
 * Opens the box by two paths that share OpenBox: Interact also completes the checkpoint, pays the
 * rewards and announces the change, while Change only sets the state.
 */
#include "game/tutorial/TutorialBox.h"

#include "engine/platform/Log.h"
#include "game/interaction/ChanagableEnvironmentScene.h"
#include "game/rewards/RewardPresenter.h"

namespace game {

void TutorialBox::Interact(std::optional<bool> /*state*/) {
    // A missing checkpoint is logged but does not keep the box shut.
    if (CheckPointUse* checkPoint = _checkPoint.get()) checkPoint->Use();
    else engine::Log::Error("TutorialBox " + gameObject()->name() + ": no checkpoint to complete");

    _isActivated = true;
    _isActive = true;
    OpenBox();
    if (_rewardContainer) {
        if (RewardPresenter* presenter = RewardPresenter::Instance())
            presenter->ShowReward(_rewardContainer->RewardContainer());
        // Outside the presenter check, so the rewards are paid even when nothing can show them.
        for (const RewardContainer& reward : _rewardContainer->RewardContainer()) reward.Add();
    }
    // Raised last, so listeners find the box already active and paid out.
    ChanagableEnvironmentScene::Change.Invoke();
}

void TutorialBox::Change(bool state) {
    _isActivated = state;
    _isActive = state;
    if (state) OpenBox();
}

void TutorialBox::OpenBox() {
    for (const engine::Ref<engine::GameObject>& outline : _outline)
        if (engine::GameObject* go = outline.get()) go->SetActive(false);
    for (const engine::Ref<engine::Animation>& animation : _boxOpenAnimation)
        if (engine::Animation* a = animation.get()) a->Play();
}

} // namespace game
