/*
 * Latches on the first hit; the flag is set before the event is raised, so a handler that calls
 * Hit again does not raise it twice.
 */
#include "game/interaction/HitActivate.h"

namespace game {

void HitActivate::Hit() {
    if (_isAlive) return;
    _isAlive = true;
    HitEvent.Invoke();
}

} // namespace game
