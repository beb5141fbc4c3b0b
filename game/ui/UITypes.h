#pragma once

namespace game {

// Registers every component type of the HUD and UI (localisation, messages, ...) for content.
void RegisterUITypes();

} // namespace game
