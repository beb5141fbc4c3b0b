/*
 * Drives the HUD's interact button. InteractBtnControl stores the action and state, shows or hides
 * the button and rebuilds its label when the text differs; Press hides everything and then runs
 * the stored action. Instance hands out one shared canvas and moves on to an active one when the
 * held one is switched off. Widgets that are not set are skipped, so state, action and version are
 * kept even without a button.
 */
#include "game/ui/GameCanvas.h"

#include "engine/core/World.h"
#include "game/ui/LocalizationManager.h"

namespace game {

void GameCanvas::Awake() {
    if (!instance_) instance_ = this;
    if (engine::Button* button = _interactBtn.get()) {
        _interactBtnText = button->GetComponentInChildren<engine::Text>(true);
        button->onClick.AddListener(this, &GameCanvas::Press);
    }
    ShowButton(false);
    ShowReward(false);
}

GameCanvas* GameCanvas::Instance() {
    GameCanvas* held = instance_.get();
    // The world search runs only in this case, so the usual call costs one check. With no active
    // canvas to be found, the switched-off one is still returned.
    if (held && !held->gameObject()->activeInHierarchy()) {
        // Only while the held one is switched off: the HUD variant not in use, or a view hiding it.
        if (engine::World* world = engine::World::current())
            if (GameCanvas* active = world->FindObjectOfType<GameCanvas>(); active && active != held)
                instance_ = held = active;
    }
    return held;
}

const std::string* GameCanvas::KeyOf(InteractBtnStates state) const {
    switch (state) {
    case InteractBtnStates::use: return &_useKey;
    case InteractBtnStates::open:
    case InteractBtnStates::rewardBox: return &_openKey;
    case InteractBtnStates::set: return &_setKey;
    case InteractBtnStates::free: return &_freeKey;
    case InteractBtnStates::take: return &_takeKey;
    case InteractBtnStates::enter: return &_enterKey;
    case InteractBtnStates::lockPick: return &_lockPickKey;
    case InteractBtnStates::read: return &_readKey;
    case InteractBtnStates::move: return &_moveKey;
    case InteractBtnStates::crash: return &_crashKey;
    case InteractBtnStates::off: break;
    }
    return nullptr;
}

void GameCanvas::InteractBtnControl(InteractBtnStates state, Action action) {
    // Raised before any early return, so off and unknown states also tell earlier callers that
    // their action has been replaced.
    ++_version;
    _useButton = std::move(action);
    if (state == InteractBtnStates::off) {
        _state = state;
        ShowButton(false);
        ShowReward(false);
        return;
    }
    const std::string* key = KeyOf(state);
    if (!key) return; // outside the enumeration: only the action changes
    _state = state;
    if (state == InteractBtnStates::rewardBox) ShowReward(true);
    ShowButton(true);
    // Rebuilt only when the label changes: the interactor calls this every frame.
    const std::string& text = LocalizationManager::GetText(*key);
    // The 3 counts the space and the two brackets: with hint "F", "Open" (4) must become "Open
    // [F]" (4 + 1 + 3 = 8).
    const size_t hintLength = _keyHint.empty() ? 0 : _keyHint.size() + 3;
    // The size test comes first because it keeps the offset text.size() + 2 inside _label; compare
    // throws when its start lies past the end.
    const bool same = _label.size() == text.size() + hintLength && _label.compare(0, text.size(), text) == 0 &&
                      (hintLength == 0 || _label.compare(text.size() + 2, _keyHint.size(), _keyHint) == 0);
    if (!same) {
        _label = text;
        if (!_keyHint.empty()) {
            _label += " [";
            _label += _keyHint;
            _label += ']';
        }
    }
    if (engine::Text* label = _interactBtnText.get(); label && label->text != _label) label->text = _label;
}

void GameCanvas::Press() {
    // Hidden before the action runs, so an action that calls InteractBtnControl to show the button
    // again is not undone here.
    ShowButton(false);
    ShowReward(false);
    // A copy: the action may set a new one (a door's press leads to the next frame's off).
    Action action = _useButton;
    // Calling an empty std::function throws, so a press with no action stored only hides the
    // button.
    if (action) action(std::nullopt);
}

bool GameCanvas::ButtonShown() const {
    const engine::Button* button = _interactBtn.get();
    return button && button->gameObject()->activeSelf();
}

bool GameCanvas::RewardMarkerShown() const {
    const engine::GameObject* marker = _rewardInteract.get();
    return marker && marker->activeSelf();
}

void GameCanvas::ShowButton(bool shown) {
    if (engine::Button* button = _interactBtn.get()) button->gameObject()->SetActive(shown);
}

void GameCanvas::ShowReward(bool shown) {
    if (engine::GameObject* marker = _rewardInteract.get()) marker->SetActive(shown);
}

} // namespace game
