/*
 * Enters the checkpoint components, the task line and the two abstract types through which
 * checkpoints reach their service and spawner into the type registry. Bases come before the types
 * that reflect them, as CheckPoint does before its destination, use and kill kinds.
 */
#include "game/objectives/ObjectivesTypes.h"

#include "engine/content/Reflect.h"
#include "game/objectives/CheckPoint.h"
#include "game/objectives/CheckPointDestination.h"
#include "game/objectives/CheckPointHandler.h"
#include "game/objectives/CheckPointKill.h"
#include "game/objectives/CheckPointUse.h"
#include "game/objectives/ControlPointService.h"
#include "game/objectives/EnemyWaveSource.h"
#include "game/objectives/KillableObject.h"
#include "game/objectives/TaskPanel.h"

namespace game {

void RegisterObjectivesTypes() {
    auto& r = engine::content::TypeRegistry::Get();
    r.Register<ControlPointService>();
    r.Register<EnemyWaveSource>();
    r.Register<CheckPoint>();
    r.Register<CheckPointDestination>();
    r.Register<CheckPointUse>();
    r.Register<CheckPointKill>();
    r.Register<KillableObject>();
    r.Register<CheckPointHandler>();
    r.Register<TaskPanel>();
}

} // namespace game
