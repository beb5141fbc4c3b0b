#pragma once
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "kits/npc/DamageArea.h"
#include "kits/npc/EnemyAgent.h"

namespace game {

// The enemy a collider found by a blast belongs to: the agent on the collider's own object, else
// the agent of the body part it is; null for anything else.
inline kits::npc::EnemyAgent* AgentOf(const engine::Collider& collider) {
    engine::GameObject* go = collider.gameObject();
    if (auto* agent = go->GetComponent<kits::npc::EnemyAgent>()) return agent;
    if (auto* part = go->GetComponent<kits::npc::DamageArea>()) return part->agent.get();
    return nullptr;
}

} // namespace game
