/*
 * Adds the enemy components to the content type registry and installs the agent reports in the
 * same call. A new reflected component here needs its own Register line.
 */
#include "game/enemies/EnemiesTypes.h"

#include "engine/content/Reflect.h"
#include "game/enemies/EnemiesPoolSettings.h"
#include "game/enemies/EnemyAgentReports.h"
#include "game/enemies/EnemyDeath.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/WaveKillTargets.h"

namespace game {

void RegisterEnemiesTypes() {
    auto& r = engine::content::TypeRegistry::Get();
    r.Register<EnemiesPoolSettings>();
    r.Register<EnemySpawner>();
    r.Register<EnemyDeath>();
    r.Register<WaveKillTargets>();
    InstallEnemyAgentReports();
}

} // namespace game
