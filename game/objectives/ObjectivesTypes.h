#pragma once

namespace game {

// Registers the checkpoint components and the task line for scene files.
void RegisterObjectivesTypes();

} // namespace game
