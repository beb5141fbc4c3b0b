/*
 * Shows one localised failure message at a time and fades it out in small steps. Each SearchText
 * form sets the text and ends in Show, which restarts the timer and starts the fade; Hide runs
 * when the timer finishes and also at level start and close. Awake must have run before a message
 * is shown, since it creates the timer and finds the canvas group that the fade works on.
 */
#include "game/ui/FailedMessagesPresenter.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "game/core/GameFlowEvents.h"
#include "game/core/InstanceSlot.h"
#include "game/ui/GameMessagePresenter.h"
#include "game/ui/LocalizationManager.h"

#include <algorithm>

namespace game {
namespace {
InstanceSlot<FailedMessagesPresenter>& instanceRef() {
    static InstanceSlot<FailedMessagesPresenter> instance;
    return instance;
}
} // namespace

FailedMessagesPresenter* FailedMessagesPresenter::Instance() { return instanceRef().get(); }

void FailedMessagesPresenter::Awake() {
    instanceRef().Claim(this);
    GameFlowEvents::LevelStart.Add(this, &FailedMessagesPresenter::Hide);
    GameFlowEvents::LevelEnd.Add(this, &FailedMessagesPresenter::OnLevelEnd);
    GameFlowEvents::LevelClose.Add(this, &FailedMessagesPresenter::Hide);

    _messageShowTimer = std::make_unique<Timer>(_messageShowSeconds);
    _messageShowTimer->OnTimerFinish.Add(this, &FailedMessagesPresenter::Hide);

    if (engine::GameObject* frame = _messageFrame.get()) {
        _group = frame->GetComponent<engine::CanvasGroup>();
        // The fade needs a canvas group on the frame, so one is added when the frame has none.
        if (!_group) _group = frame->AddComponent<engine::CanvasGroup>();
    } else {
        engine::LogError("FailedMessagesPresenter on " + gameObject()->name() + " has no message frame");
    }
    // A message shown for 4 s loses 4 / 200 = 0.02 of alpha per step, plus the added precision.
    _alphaOffset = _messageShowSeconds / 200 + _addOffsetPrecision;
    if (_alphaOffset <= 0)
        engine::LogError("FailedMessagesPresenter on " + gameObject()->name() + " has a fade step of " +
                         std::to_string(_alphaOffset) + "; messages will not fade");
}

void FailedMessagesPresenter::Start() {
    if (engine::GameObject* frame = _messageFrame.get()) frame->SetActive(false);
}

float FailedMessagesPresenter::alpha() const {
    const engine::CanvasGroup* group = _group.get();
    // Without a group the alpha reads 0, which also ends Fade at once.
    return group ? group->alpha : 0.0f;
}

void FailedMessagesPresenter::SetAlpha(float value) {
    if (engine::CanvasGroup* group = _group.get()) group->alpha = std::clamp(value, 0.0f, 1.0f);
}

void FailedMessagesPresenter::SearchText(FailedID id) {
    const std::string_view key = FailedKey(id);
    if (key.empty()) return;
    if (LocalizationText* text = _text.get()) text->Text(key);
    Show();
}

void FailedMessagesPresenter::SearchText(std::string_view key) {
    if (key.empty()) return;
    if (LocalizationText* text = _text.get()) text->Text(key);
    Show();
}

void FailedMessagesPresenter::SearchText(std::string_view key, int count, char sign, engine::Color color) {
    ComposeMessage(_composed, LocalizationManager::GetText(key), count, sign);
    if (LocalizationText* text = _text.get()) text->Text(std::string_view(_composed), color);
    Show();
}

void FailedMessagesPresenter::Show() {
    // Full alpha comes before the fade starts, because Fade ends as soon as it reads 0.
    SetAlpha(1);
    if (engine::GameObject* frame = _messageFrame.get()) frame->SetActive(true);
    // Stopped first: a second subscription would count the new message down twice as fast.
    _messageShowTimer->Stop();
    _messageShowTimer->SetTime(_messageShowSeconds);
    _messageShowTimer->Start();
    // A step of zero or less would never bring alpha to 0, so no fade is started.
    if (_alphaOffset > 0 && gameObject()->activeInHierarchy()) _fade = StartCoroutine(Fade());
}

engine::Routine FailedMessagesPresenter::Fade() {
    while (alpha() > 0) {
        co_await engine::WaitForSeconds(FadeStepSeconds);
        // SetAlpha clamps at 0, so the last step ends the loop even when the offset does not
        // divide 1 evenly.
        SetAlpha(alpha() - _alphaOffset);
    }
}

void FailedMessagesPresenter::Hide() {
    if (engine::GameObject* frame = _messageFrame.get()) frame->SetActive(false);
    if (_fade) StopCoroutine(_fade);
    _fade = {};
    SetAlpha(0);
}

} // namespace game
