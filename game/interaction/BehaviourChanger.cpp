/*
 * Reads the destination's position at the moment of the call and hands it to each agent still
 * present; without a destination it logs an error and moves nobody.
 */
#include "game/interaction/BehaviourChanger.h"

#include "engine/platform/Log.h"

namespace game {

void BehaviourChanger::Change() {
    const engine::Transform* point = _destPoint.get();
    if (!point) {
        engine::Log::Error("BehaviourChanger " + gameObject()->path() + ": _destPoint is not set");
        return;
    }
    for (const auto& agent : AIs)
        if (agent) agent->SetDestination(point->position());
}

} // namespace game
