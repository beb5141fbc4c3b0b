#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/services/Timer.h"
#include "kits/npc/DeathActionBinder.h"
#include "kits/npc/EnemyAgent.h"

#include <functional>
#include <memory>

namespace game {

// Removes a dead enemy a while after its death: a pooled one goes back to its pool, a placed one is
// switched off. Bound once; a pooled enemy keeps the first removal it was given.
class EnemyDeath : public engine::Component, public kits::npc::DeathActionBinder {
public:
    float _respawnSeconds = 2;
    // Set on the templates of pooled enemies: the spawner binds the component.
    bool _poolMemberEnemy = false;

    // Binds the component to an agent and a removal; does nothing once bound.
    void Init(kits::npc::EnemyAgent* ai, std::function<void()> death);
    void BindDeathAction(kits::npc::EnemyAgent& agent, std::function<void()> death) override;

    // The removal countdown; null until bound.
    const Timer* RemovalTimer() const { return _timer.get(); }

    void Awake() override;
    void OnDisable() override;

    STRIKE_REFLECT(EnemyDeath, engine::Component) {
        r.Field("_respawnSeconds", &EnemyDeath::_respawnSeconds);
        r.Field("_poolMemberEnemy", &EnemyDeath::_poolMemberEnemy);
    }

private:
    void OnAgentDeath();
    void OnRemoval();

    std::unique_ptr<Timer> _timer;
    engine::Ref<kits::npc::EnemyAgent> _ai;
    std::function<void()> _death;
    // A zero delay finishes the countdown twice (on SetTime and on Start): remove once per death.
    bool _removalDue = false;
};

} // namespace game
