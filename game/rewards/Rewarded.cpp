/*
 * Fails the load of a reward at its first negative count and names that entry in the error; zero
 * counts and missing elements pass.
 */
#include "game/rewards/Rewarded.h"

#include <string>

namespace game {

Rewarded::~Rewarded() = default;

bool Rewarded::OnLoaded(std::string& error) {
    for (size_t i = 0; i < _rewardContainer.size(); ++i) {
        if (_rewardContainer[i].Count < 0) {
            error = "_rewardContainer[" + std::to_string(i) + "].Count: a reward cannot take away (" +
                    std::to_string(_rewardContainer[i].Count) + ")";
            return false;
        }
    }
    return true;
}

} // namespace game
