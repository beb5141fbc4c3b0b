#include "kits/hud/HudTypes.h"

#include "engine/content/Reflect.h"

namespace kits::hud {

void RegisterHudTypes() { [[maybe_unused]] auto& registry = engine::content::TypeRegistry::Get(); }

} // namespace kits::hud
