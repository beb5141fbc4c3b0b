/*
 * Deactivates the object carrying the entering collider without destroying it, so it can be
 * switched on again.
 */
#include "game/interaction/DestTriggerZone.h"

#include "engine/core/GameObject.h"

namespace game {

void DestTriggerZone::OnTriggerEnter(engine::Collider& other) { other.gameObject()->SetActive(false); }

} // namespace game
