#pragma once

namespace game {

// Registers the money flow, the level payment and the reward boxes for scene files.
void RegisterRewardsTypes();

} // namespace game
