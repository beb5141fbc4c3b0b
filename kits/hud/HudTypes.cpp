#include "kits/hud/HudTypes.h"

#include "engine/content/Reflect.h"
#include "kits/hud/DamageDirectionIndicator.h"
#include "kits/hud/HudDamageDisplay.h"
#include "kits/hud/NavigationMarker.h"

namespace kits::hud {

void RegisterHudTypes() {
    auto& registry = engine::content::TypeRegistry::Get();
    registry.Register<HudDamageDisplay>();
    registry.Register<DamageDirectionIndicator>();
    registry.Register<NavigationMarker>();
}

} // namespace kits::hud
