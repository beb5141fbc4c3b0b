#include "kits/rig/RigTypes.h"

#include "engine/content/Reflect.h"
#include "kits/rig/CharacterBehaviour.h"

namespace kits::rig {

void RegisterRigWeaponTypes() {
    auto& registry = engine::content::TypeRegistry::Get();
    registry.Register<CharacterBehaviour>();
}

} // namespace kits::rig
