#pragma once
#include "engine/core/Event.h"
#include "game/core/RunReset.h"

#include <functional>

namespace game {

// The advertising service's requests. The game asks through these static events; the service that
// talks to the advertising SDK listens.
class Ads {
public:
    // The reward callback of a rewarded video, run only when the video was watched to the end.
    using Reward = std::function<void()>;

    static inline engine::Event<> InterstitialShow;
    static inline engine::Event<Reward> RewardShow;
    static inline engine::Event<> InterstitialShowEnd;

private:
    static void Reset(void*) {
        InterstitialShow.Clear();
        RewardShow.Clear();
        InterstitialShowEnd.Clear();
    }
    static inline const RunReset::Registration reset_{&Reset};
};

} // namespace game
