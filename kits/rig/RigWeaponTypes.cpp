/*
 * Adds the weapon-side types to the content type registry: the character and weapon interfaces,
 * the inventory, the attachments, casings and animation data. Where a behaviour base and its
 * concrete type are both listed, the base goes in first.
 */
#include "kits/rig/RigTypes.h"

#include "engine/content/Reflect.h"
#include "kits/rig/ACurves.h"
#include "kits/rig/Casing.h"
#include "kits/rig/CharacterAnimationEvents.h"
#include "kits/rig/CharacterBehaviour.h"
#include "kits/rig/Grip.h"
#include "kits/rig/Inventory.h"
#include "kits/rig/ItemAnimationData.h"
#include "kits/rig/Laser.h"
#include "kits/rig/Magazine.h"
#include "kits/rig/Muzzle.h"
#include "kits/rig/Scope.h"
#include "kits/rig/Weapon.h"
#include "kits/rig/WeaponAttachmentManagerBehaviour.h"

namespace kits::rig {

void RegisterRigWeaponTypes() {
    auto& registry = engine::content::TypeRegistry::Get();
    registry.Register<CharacterBehaviour>();
    registry.Register<CharacterAnimationEvents>();
    registry.Register<WeaponBehaviour>();
    registry.Register<Weapon>();
    registry.Register<Casing>();
    registry.Register<InventoryBehaviour>();
    registry.Register<Inventory>();
    // This base is abstract, since its getters are pure virtual, so content needs a registered
    // subclass to get a working manager. Weapon looks it up by this base type and works without
    // one.
    registry.Register<WeaponAttachmentManagerBehaviour>();
    registry.Register<ScopeBehaviour>();
    registry.Register<Scope>();
    registry.Register<MagazineBehaviour>();
    registry.Register<Magazine>();
    registry.Register<MuzzleBehaviour>();
    registry.Register<Muzzle>();
    registry.Register<LaserBehaviour>();
    registry.Register<Laser>();
    registry.Register<GripBehaviour>();
    registry.Register<Grip>();
    registry.Register<ACurves>();
    registry.Register<ItemAnimationDataBehaviour>();
    registry.Register<ItemAnimationData>();
}

} // namespace kits::rig
