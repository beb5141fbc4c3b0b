#include "kits/rig/RigTypes.h"

#include "engine/content/Reflect.h"

namespace kits::rig {

void RegisterRigBodyTypes() { [[maybe_unused]] auto& registry = engine::content::TypeRegistry::Get(); }

} // namespace kits::rig
