#pragma once
#include "engine/core/Event.h"
#include "game/player/DamageInfo.h"
#include "game/player/IndicatorInfo.h"

namespace game {

// The damage records' static events; each is raised only when something subscribes to it.
class DamageDelegate {
public:
    static inline engine::Event<const IndicatorInfo&> OnIndicator;
    static inline engine::Event<const DamageInfo&> OnDamageEvent;
    static inline engine::Event<> OnDieEvent;

    static void OnDie() {
        if (!OnDieEvent.empty()) OnDieEvent.Invoke();
    }
};

} // namespace game
