/*
 * Lowers the message flag when called, and does nothing if no animator is set.
 */
#include "game/tutorial/EndAnimation.h"

namespace game {

void EndAnimation::AnimationEnd() {
    if (engine::Animator* animator = _animator.get()) animator->SetBool("ShowMessage", false);
}

} // namespace game
