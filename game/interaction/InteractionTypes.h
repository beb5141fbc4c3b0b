#pragma once

namespace game {

// Registers the interactables, doors and changeable objects for scene files.
void RegisterInteractionTypes();

} // namespace game
