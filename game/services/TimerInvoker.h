#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

// Turns game time into one tick per second for every countdown of the run. Put one on a root
// object of the menu scene: the first live one becomes `Instance()` and survives scene loads,
// so it exists before the first timer starts and for as long as any timer runs.
class TimerInvoker : public engine::Component {
public:
    // The first live invoker; null before one is created and after it is destroyed.
    static TimerInvoker* Instance();

    // Raised once per elapsed second of game time, never more than once a frame.
    engine::Event<> OnOneSecondTick;

    void Awake() override;
    void Update() override;

    // Game time gathered since the last tick (between 0 and 1 except just after a long frame).
    float oneSecTimer() const { return _oneSecTimer; }

    STRIKE_REFLECT(TimerInvoker, engine::Component) { (void)r; }

private:
    float _oneSecTimer = 0;
};

} // namespace game
