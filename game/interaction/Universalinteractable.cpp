/*
 * Runs a use as a fixed chain of effects and restores the used state without repeating the whole
 * chain. Awake finds the sibling that Interact will call and subscribes to the checkpoint, whose
 * switch sets _isActivated to the opposite of its enabled state.
 */
#include "game/interaction/Universalinteractable.h"

#include "engine/core/GameObject.h"

namespace game {

void Universalinteractable::Awake() {
    _isActivated = false;
    // Only the first live match is kept; further implementers on the object are not called.
    for (const auto& c : gameObject()->components())
        if (!c->IsDestroyed() && dynamic_cast<IUniversalInteractable*>(c.get())) {
            _actionObject = c.get();
            break;
        }
    if (CheckPointUse* checkPoint = _checkPointUse.get())
        checkPoint->CheckPointStateSwitch.Add(this, &Universalinteractable::OnCheckPointSwitch);
    _audioSource = GetComponent<engine::AudioSource>();
}

void Universalinteractable::Interact(std::optional<bool> /*state*/) {
    if (engine::AudioSource* audio = _audioSource.get()) audio->Play();
    if (!_multiUse) _isActivated = true;
    if (auto* action = dynamic_cast<IUniversalInteractable*>(_actionObject.get())) action->Active();
    InteractObjects.Invoke();
    InteractableBehaviour::Interact(std::nullopt);
    _isActive = true;
    if (_checkPoint)
        if (CheckPointUse* checkPoint = _checkPointUse.get()) checkPoint->Use();
    if (_destinationPointOff)
        if (kits::hud::NavigationMarker* marker = _navigationElement.get()) marker->SetEnable(false);
    if (engine::Animation* animation = _interactAnimation.get()) animation->Play();
}

void Universalinteractable::Change(bool state) {
    _isActivated = state;
    _isActive = state;
    // A restore to used raises the event and animation again, but not the sound, sibling action or
    // checkpoint.
    if (!state) return;
    InteractObjects.Invoke();
    if (engine::Animation* animation = _interactAnimation.get()) animation->Play();
}

} // namespace game
