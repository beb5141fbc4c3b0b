/*
 * Passes on the transform of whatever entered as the place reached; the base drops it unless the
 * checkpoint is open.
 */
#include "game/objectives/CheckPointDestination.h"

#include "engine/physics/Collider.h"

namespace game {

void CheckPointDestination::OnTriggerEnter(engine::Collider& other) { CheckPointUse(other.transform()); }

} // namespace game
