/*
 * Adds the movement, lowered-weapon and shootable prop types to the content type registry,
 * entering MovementBehaviour and LowerWeaponBehaviour just ahead of Movement and LowerWeapon.
 */
#include "kits/rig/RigTypes.h"

#include "engine/content/Reflect.h"
#include "kits/rig/ExplosionEffect.h"
#include "kits/rig/ExplosiveBarrel.h"
#include "kits/rig/GasTank.h"
#include "kits/rig/LowerWeapon.h"
#include "kits/rig/Movement.h"
#include "kits/rig/Target.h"

namespace kits::rig {

// RegisterRigTypes reaches a body-side type only through its line here.
void RegisterRigBodyTypes() {
    auto& registry = engine::content::TypeRegistry::Get();
    registry.Register<MovementBehaviour>();
    registry.Register<Movement>();
    registry.Register<LowerWeaponBehaviour>();
    registry.Register<LowerWeapon>();
    registry.Register<ExplosionEffect>();
    registry.Register<ExplosiveBarrel>();
    registry.Register<GasTank>();
    registry.Register<Target>();
}

} // namespace kits::rig
