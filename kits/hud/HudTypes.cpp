/*
 * Hands the HUD's component types to the shared type registry, one call per type. A further
 * authored type needs its own call here to be registered along with the others.
 */
#include "kits/hud/HudTypes.h"

#include "engine/content/Reflect.h"
#include "kits/hud/DamageDirectionIndicator.h"
#include "kits/hud/HudDamageDisplay.h"
#include "kits/hud/NavigationMarker.h"
#include "kits/hud/NavigationOverlay.h"
#include "kits/hud/OutlineHighlight.h"

namespace kits::hud {

void RegisterHudTypes() {
    auto& registry = engine::content::TypeRegistry::Get();
    registry.Register<HudDamageDisplay>();
    registry.Register<DamageDirectionIndicator>();
    registry.Register<NavigationMarker>();
    registry.Register<NavigationOverlay>();
    registry.Register<OutlineHighlight>();
}

} // namespace kits::hud
