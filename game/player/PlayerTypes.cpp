/*
 * Hands the component types of the player subsystem, one by one, to the shared type registry. The
 * types travel as template arguments, so the list is fixed at compile time and the function keeps
 * no state of its own. A new component needs both its header among the includes and its own line
 * in the list.
 */
#include "game/player/PlayerTypes.h"

#include "engine/content/Reflect.h"
#include "game/player/BulletImpactEffectPool.h"
#include "game/player/CameraLook.h"
#include "game/player/Character.h"
#include "game/player/CharacterHud.h"
#include "game/player/CharacterInputGate.h"
#include "game/player/CharacterStartWeapons.h"
#include "game/player/DamageCallback.h"
#include "game/player/DamageDirectionCue.h"
#include "game/player/DamageVectorIndicator.h"
#include "game/player/ExplosionVisual.h"
#include "game/player/GrenadeScript.h"
#include "game/player/HealthDisplayLink.h"
#include "game/player/HealthPickUp.h"
#include "game/player/HitConfirm.h"
#include "game/player/ImpactScript.h"
#include "game/player/ImpactSound.h"
#include "game/player/KillArea.h"
#include "game/player/Player.h"
#include "game/player/PlayerDamage.h"
#include "game/player/PlayerHealth.h"
#include "game/player/Projectile.h"
#include "game/player/ProjectilePool.h"
#include "game/player/ProjectileScript.h"
#include "game/player/Respawn.h"
#include "game/player/RespawnPoints.h"
#include "game/player/ShellLauncher.h"
#include "game/player/TouchHudLink.h"

namespace game {

void RegisterPlayerTypes() {
    // Bound by reference on purpose: the calls below must fill the shared registry, and a plain
    // auto would ask for a local copy that is gone when the function returns.
    auto& registry = engine::content::TypeRegistry::Get();
    registry.Register<Player>();
    registry.Register<PlayerHealth>();
    registry.Register<PlayerDamage>();
    registry.Register<KillArea>();
    registry.Register<HealthPickUp>();
    registry.Register<RespawnPoints>();
    registry.Register<Respawn>();
    registry.Register<HitConfirm>();
    registry.Register<DamageVectorIndicator>();
    registry.Register<DamageCallback>();
    registry.Register<DamageDirectionCue>();
    registry.Register<HealthDisplayLink>();
    registry.Register<Character>();
    registry.Register<CameraLook>();
    registry.Register<CharacterHud>();
    registry.Register<CharacterInputGate>();
    registry.Register<CharacterStartWeapons>();
    // This line names the class only. The names and numbers of its ProjectileType enum are
    // described by STRIKE_ENUM beside the class, so a new bullet kind is added there and not here.
    registry.Register<Projectile>();
    registry.Register<ProjectilePool>();
    registry.Register<ImpactScript>();
    registry.Register<BulletImpactEffectPool>();
    registry.Register<GrenadeScript>();
    registry.Register<ProjectileScript>();
    registry.Register<ImpactSound>();
    registry.Register<ExplosionVisual>();
    registry.Register<ShellLauncher>();
    registry.Register<TouchHudLink>();
}

} // namespace game
