#pragma once

namespace game {

// Registers every component type of the player subsystem (the profile, ...) for content.
void RegisterPlayerTypes();

} // namespace game
