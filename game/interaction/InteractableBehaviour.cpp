/*
 * Raises the completion event with the object itself as argument; the requested state is ignored.
 */
#include "game/interaction/InteractableBehaviour.h"

namespace game {

void InteractableBehaviour::Interact(std::optional<bool> /*state*/) { InteractEnd.Invoke(this); }

} // namespace game
