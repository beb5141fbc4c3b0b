#include "kits/npc/NpcTypes.h"

#include "engine/content/Reflect.h"

namespace kits::npc {

void RegisterNpcTypes() { [[maybe_unused]] auto& registry = engine::content::TypeRegistry::Get(); }

} // namespace kits::npc
