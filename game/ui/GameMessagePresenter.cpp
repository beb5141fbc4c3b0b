/*
 * Puts a message on the text widget and has the animator play it. Both message paths lower the
 * "ShowMessage" bool, set the text, raise the bool and then call RestartShow, which rewinds a show
 * already under way. Level start, end and close lower the bool again through the handlers added in
 * Awake.
 */
#include "game/ui/GameMessagePresenter.h"

#include "engine/core/GameObject.h"
#include "game/core/GameFlowEvents.h"
#include "game/core/InstanceSlot.h"
#include "game/ui/IntExtension.h"
#include "game/ui/LocalizationManager.h"

namespace game {
namespace {
InstanceSlot<GameMessagePresenter>& instanceRef() {
    static InstanceSlot<GameMessagePresenter> instance;
    return instance;
}
constexpr std::string_view kShowMessage = "ShowMessage";
} // namespace

// Replaces whatever out held: "Wait", 5 and 's' give "Wait 5s".
void ComposeMessage(std::string& out, std::string_view text, int count, char sign) {
    out.assign(text);
    out += ' ';
    out += IntExtension::NonAllocString(count);
    out += sign;
}

GameMessagePresenter* GameMessagePresenter::Instance() { return instanceRef().get(); }

void GameMessagePresenter::Awake() {
    instanceRef().Claim(this);
    GameFlowEvents::LevelStart.Add(this, &GameMessagePresenter::Hide);
    GameFlowEvents::LevelEnd.Add(this, &GameMessagePresenter::OnLevelEnd);
    GameFlowEvents::LevelClose.Add(this, &GameMessagePresenter::Hide);
}

void GameMessagePresenter::SetShown(bool shown) {
    if (engine::Animator* animator = _animator.get()) animator->SetBool(kShowMessage, shown);
}

void GameMessagePresenter::RestartShow() {
    engine::Animator* animator = _animator.get();
    // Without a controller, or with no states in its first layer, there is nothing to replay, and
    // front() on an empty list would be undefined.
    if (!animator || !animator->runtimeAnimatorController) return;
    const auto& layers = animator->runtimeAnimatorController->layers;
    if (layers.empty() || layers.front().states.empty()) return;
    const auto& first = layers.front();
    // The resting state is the layer's named default, or its first state when no default is named.
    const std::string_view resting =
        first.defaultState.empty() ? std::string_view(first.states.front().name) : std::string_view(first.defaultState);
    // At rest the raised bool starts the show on the next frame by itself.
    const std::string_view playing = animator->GetCurrentStateName(0);
    // Any state other than the resting one is a message already on its way, so it is played again
    // from time 0.
    if (!playing.empty() && playing != resting) animator->Play(playing, 0, 0);
}

void GameMessagePresenter::SearchText(std::string_view key) {
    SetShown(false);
    if (LocalizationText* text = _text.get()) text->Text(key);
    SetShown(true);
    RestartShow();
}

void GameMessagePresenter::SearchText(std::string_view key, int count, char sign, engine::Color color) {
    ComposeMessage(_composed, LocalizationManager::GetText(key), count, sign);
    SetShown(false);
    // The two-argument Text shows the string as it stands; the one-argument form would look the
    // composed text up as a key.
    if (LocalizationText* text = _text.get()) text->Text(std::string_view(_composed), color);
    SetShown(true);
    RestartShow();
}

void GameMessagePresenter::SearchText(FailedID id) {
    const std::string_view key = FailedKey(id);
    // An empty key marks an id outside the list; returning here leaves the message on screen
    // untouched.
    if (key.empty()) return;
    SearchText(key);
}

void GameMessagePresenter::Hide() { SetShown(false); }

} // namespace game
