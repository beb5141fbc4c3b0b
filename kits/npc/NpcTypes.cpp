/*
 * Hands the navmesh surface, agent, damage area, cover point and patrol route types to the shared
 * type registry, with one Register call for each type.
 */
#include "kits/npc/NpcTypes.h"

#include "engine/content/Reflect.h"
#include "kits/npc/CoverPoint.h"
#include "kits/npc/DamageArea.h"
#include "kits/npc/EnemyAgent.h"
#include "kits/npc/NavMeshSurface.h"
#include "kits/npc/PatrolRoute.h"

namespace kits::npc {

void RegisterNpcTypes() {
    auto& registry = engine::content::TypeRegistry::Get();
    registry.Register<NavMeshSurface>();
    registry.Register<EnemyAgent>();
    registry.Register<DamageArea>();
    registry.Register<CoverPoint>();
    registry.Register<PatrolRoute>();
}

} // namespace kits::npc
