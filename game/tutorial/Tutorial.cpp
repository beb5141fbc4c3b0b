/*
 * Walks the authored steps: NextStep raises a step's actions, then moves its own click listener
 * from the previous control to the new one.
 */
#include "game/tutorial/Tutorial.h"

#include "game/player/Player.h"
#include "kits/analytics/Analytics.h"

#include <string>

namespace game {

void Tutorial::Start() {
    if (Player::TutorialRunning()) NextStep();
}

void Tutorial::NextStep() {
    // The signed cast matters for an empty list: -1 >= 0 - 1 returns here.
    if (_step >= static_cast<int32_t>(TutorailStepsList.size()) - 1) return;
    // Advanced before the actions run, because they may call NextStep themselves; the local copy
    // reveals that afterwards.
    const int32_t step = ++_step;
    const auto at = [this](int32_t i) { return TutorailStepsList[static_cast<size_t>(i)].NextStepControl.get(); };
    TutorailStepsList[static_cast<size_t>(step)].StepActions.Invoke();
    kits::analytics::Analytics::LogEvent("TutorialPartArmory" + std::to_string(step));
    if (step > 0)
        if (engine::Button* previous = at(step - 1)) previous->onClick.RemoveListener(this, &Tutorial::NextStep);
    // A step whose actions advanced at once is already behind us: its control stays unhooked.
    if (_step != step) return;
    if (engine::Button* control = at(step)) control->onClick.AddListener(this, &Tutorial::NextStep);
}

void Tutorial::TutorialEnded() {
    if (Player* player = Player::Instance()) player->TutorialEnded();
}

} // namespace game
