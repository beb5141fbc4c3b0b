/*
 * Shows a task's localised text and, if the task has a timer, rewrites the line at each value the
 * timer reports. SetTask must come first, because the countdown is appended to the message it
 * stores.
 */
#include "game/objectives/TaskPanel.h"

#include "engine/core/GameObject.h"
#include "game/services/Timer.h"
#include "game/ui/IntExtension.h"
#include "game/ui/LocalizationManager.h"

namespace game {

void TaskPanel::Awake() { _builder.reserve(30); }

void TaskPanel::SetTask(const CheckPointTask& task) {
    _taskMessage = LocalizationManager::GetText(task.Task());
    if (engine::Text* text = _taskText.get()) {
        // Off and on again, so the line's appearing effects run anew.
        text->gameObject()->SetActive(false);
        text->text = _taskMessage;
        text->gameObject()->SetActive(true);
    }
    if (game::Timer* timer = task.Timer()) timer->OnTimerValueChange.Add(this, &TaskPanel::OnTimerValueChange);
}

void TaskPanel::OnTimerValueChange(float sec) {
    engine::Text* text = _taskText.get();
    if (!text) return;
    if (sec < 0) {
        text->text = _taskMessage;
        return;
    }
    // Clearing keeps the reserved capacity, so the string can be rebuilt each tick without a new
    // allocation while it fits.
    _builder.clear();
    _builder += _taskMessage;
    _builder += " <color=yellow>";
    // The cast drops the fraction: 2.7 shows 2, and 0.4 still shows 0.
    _builder += IntExtension::NonAllocString(static_cast<int>(sec));
    _builder += "</color>";
    text->text = _builder;
}

} // namespace game
