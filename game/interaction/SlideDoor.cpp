/*
 * Translates the leaf flags and the open and close calls into animator parameters; without an
 * Animator they do nothing.
 */
#include "game/interaction/SlideDoor.h"

namespace game {

void SlideDoor::Awake() {
    _animator = GetComponent<engine::Animator>();
    engine::Animator* animator = _animator.get();
    if (!animator) return;
    // With neither flag set, RL keeps the controller's own value.
    if (_rightDoor) animator->SetInteger("RL", 0);
    if (_leftDoor) animator->SetInteger("RL", 1);
}

void SlideDoor::DoorOpen() {
    if (engine::Animator* animator = _animator.get()) animator->SetBool("Open", true);
}

void SlideDoor::DoorClose() {
    if (engine::Animator* animator = _animator.get()) animator->SetBool("Open", false);
}

} // namespace game
