/*
 * Passes the route's points to its agent on Awake, if it has one.
 */
#include "kits/npc/PatrolRoute.h"

#include "kits/npc/EnemyAgent.h"

namespace kits::npc {

void PatrolRoute::Awake() {
    if (EnemyAgent* a = agent.get()) a->SetPatrolRoute(points);
}

} // namespace kits::npc
