/*
 * Reports the state each physics step, then turns a press into a hold.
 */
#include "game/ui/FireButton.h"

namespace game {

void FireButton::FixedUpdate() {
    Click.Invoke(_currentState);
    // Changed only after Invoke, so listeners get 0 for exactly one step per press.
    if (_currentState == kPressed) _currentState = kHeld;
}

} // namespace game
