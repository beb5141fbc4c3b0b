/*
 * Runs a stored removal some seconds after an agent's death: DeathEvent starts the timer, and its
 * finish runs the action.
 */
#include "game/enemies/EnemyDeath.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

#include <utility>

namespace game {

void EnemyDeath::Awake() {
    // Init keeps the first removal, so binding here would make a pooled enemy switch itself off
    // instead of returning to its pool.
    if (_poolMemberEnemy) return;
    kits::npc::EnemyAgent* agent = gameObject()->GetComponent<kits::npc::EnemyAgent>();
    if (!agent) {
        engine::LogError("EnemyDeath on " + gameObject()->name() + ": no EnemyAgent on the object");
        return;
    }
    Init(agent, [this] { gameObject()->SetActive(false); });
}

void EnemyDeath::BindDeathAction(kits::npc::EnemyAgent& agent, std::function<void()> death) {
    Init(&agent, std::move(death));
}

void EnemyDeath::Init(kits::npc::EnemyAgent* ai, std::function<void()> death) {
    // A non-null _timer marks the component as bound.
    if (_timer || !ai) return;
    _timer = std::make_unique<Timer>(_respawnSeconds);
    _ai = ai;
    ai->DeathEvent.Add(this, &EnemyDeath::OnAgentDeath);
    _timer->OnTimerFinish.Add(this, &EnemyDeath::OnRemoval);
    _death = std::move(death);
}

void EnemyDeath::OnAgentDeath() {
    // Set before SetTime, because a zero delay already finishes inside that call.
    _removalDue = true;
    _timer->SetTime(_respawnSeconds);
    _timer->Start();
}

void EnemyDeath::OnRemoval() {
    if (!_removalDue) return;
    _removalDue = false;
    if (_death) _death();
}

void EnemyDeath::OnDisable() {
    if (_timer) _timer->Stop();
}

} // namespace game
