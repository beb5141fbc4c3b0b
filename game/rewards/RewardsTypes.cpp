/*
 * Enters the reward components and the Rewarded asset in the engine's type registry.
 * RewardContainer has no line of its own, being a record held in Rewarded's list; another
 * component or asset of this folder needs a Register line here.
 */
#include "game/rewards/RewardsTypes.h"

#include "engine/content/Reflect.h"
#include "game/rewards/LevelReward.h"
#include "game/rewards/MoneyBagsSystem.h"
#include "game/rewards/MoneyDistributor.h"
#include "game/rewards/MoneyText.h"
#include "game/rewards/RewardBox.h"
#include "game/rewards/RewardPresenter.h"
#include "game/rewards/RewardPresenterElement.h"
#include "game/rewards/Rewarded.h"

namespace game {

void RegisterRewardsTypes() {
    auto& r = engine::content::TypeRegistry::Get();
    r.Register<MoneyDistributor>();
    r.Register<MoneyBagsSystem>();
    r.Register<MoneyText>();
    r.Register<Rewarded>();
    r.Register<RewardPresenter>();
    r.Register<RewardPresenterElement>();
    r.Register<LevelReward>();
    r.Register<RewardBox>();
}

} // namespace game
