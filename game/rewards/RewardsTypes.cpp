#include "game/rewards/RewardsTypes.h"

#include "engine/content/Reflect.h"

namespace game {

void RegisterRewardsTypes() { [[maybe_unused]] auto& r = engine::content::TypeRegistry::Get(); }

} // namespace game
