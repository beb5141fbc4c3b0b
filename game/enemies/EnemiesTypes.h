#pragma once

namespace game {

// Registers the enemy spawners, their shared pool settings and enemy deaths for scene files.
void RegisterEnemiesTypes();

} // namespace game
