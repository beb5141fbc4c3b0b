/*
 * Passes two agent events on to the game through plain functions registered on EnemyAgent for all
 * agents at once.
 */
#include "game/enemies/EnemyAgentReports.h"

#include "engine/core/GameObject.h"
#include "game/core/RunReset.h"
#include "game/enemies/DeathMatchEvents.h"
#include "game/player/DamageVectorIndicator.h"
#include "kits/npc/EnemyAgent.h"

namespace game {

namespace {
// This drops the event's handlers, not the report installed below.
const RunReset::Registration kResetEnemyKill{[](void*) { DeathMatchEvents::EnemyKill.Clear(); }};

void ReportKill(kits::npc::EnemyAgent&) { DeathMatchEvents::EnemyKill.Invoke(); }

void ReportPlayerAttack(kits::npc::EnemyAgent& agent) {
    // An agent without the component gives no cue.
    if (DamageVectorIndicator* indicator = agent.gameObject()->GetComponent<DamageVectorIndicator>())
        indicator->DamageVectorIndicatorEvent.Invoke();
}
} // namespace

void InstallEnemyAgentReports() {
    kits::npc::EnemyAgent::SetKillReport(&ReportKill);
    kits::npc::EnemyAgent::SetPlayerAttackReport(&ReportPlayerAttack);
}

} // namespace game
