#pragma once

namespace game {

// Registers the tutorial, its steps, hints and box, and the scene transitions, for scene files.
void RegisterTutorialTypes();

} // namespace game
