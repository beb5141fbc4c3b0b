#pragma once

namespace kits::hud {

// Registers every authored type of the HUD overlays (damage display, damage direction, ...).
void RegisterHudTypes();

} // namespace kits::hud
