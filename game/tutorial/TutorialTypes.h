#pragma once

namespace game {

// Registers the tutorial, its steps and its box for scene files.
void RegisterTutorialTypes();

} // namespace game
