#pragma once
#include "engine/content/Asset.h"
#include "engine/content/Reflect.h"
#include "game/rewards/RewardContainer.h"

#include <vector>

namespace game {

// An authored reward: an ordered list of (catalogue element, count) pairs.
class Rewarded : public engine::Asset {
public:
    ~Rewarded() override;

    const std::vector<game::RewardContainer>& RewardContainer() const { return _rewardContainer; }

    std::vector<game::RewardContainer> _rewardContainer;

    bool OnLoaded(std::string& error) override;

    STRIKE_REFLECT(Rewarded, engine::Asset) { r.Field("_rewardContainer", &Rewarded::_rewardContainer); }
};

} // namespace game
