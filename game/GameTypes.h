#pragma once

namespace game {

// Makes every component and asset class of the engine and of the game known to content files.
void RegisterGameTypes();

} // namespace game
