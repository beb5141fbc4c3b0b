/*
 * The button and a restore both end in Open, which plays the animations collected at Awake; only
 * the button path plays the sound. Interact does not call the base form, so a door raises no
 * InteractEnd here.
 */
#include "game/interaction/Door.h"

#include "engine/core/GameObject.h"

namespace game {

void Door::Awake() {
    _openSound = GetComponent<engine::AudioSource>();
    _openAnimation.clear();
    for (engine::Animation* animation : gameObject()->GetComponentsInChildren<engine::Animation>(true))
        _openAnimation.emplace_back(animation);
}

void Door::Interact(std::optional<bool> state) {
    if (engine::AudioSource* sound = _openSound.get()) sound->Play();
    // Toggling an open door gives false, and Open then returns at once: the sound is heard but
    // nothing animates.
    _isActivated = state.has_value() ? *state : !_isActivated;
    Open();
}

void Door::Change(bool state) {
    _isActivated = state;
    Open();
}

void Door::Open() {
    if (!_isActivated) return;
    for (const auto& animation : _openAnimation)
        if (animation) animation->Play();
}

} // namespace game
