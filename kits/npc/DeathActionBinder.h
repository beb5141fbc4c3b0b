#pragma once
#include <functional>

namespace kits::npc {

class EnemyAgent;

// Implemented by a component on an enemy's object that removes the enemy after its death: the
// agent's activation with a death action hands the action to it first.
class DeathActionBinder {
public:
    virtual void BindDeathAction(EnemyAgent& agent, std::function<void()> death) = 0;

protected:
    ~DeathActionBinder() = default;
};

} // namespace kits::npc
