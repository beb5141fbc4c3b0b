#include "game/services/TimerInvoker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/InstanceSlot.h"

namespace game {
namespace {
InstanceSlot<TimerInvoker>& instanceRef() {
    static InstanceSlot<TimerInvoker> instance;
    return instance;
}
} // namespace

TimerInvoker* TimerInvoker::Instance() { return instanceRef().get(); }

void TimerInvoker::Awake() {
    if (!instanceRef().Claim(this)) return;
    // Running timers hold on to this invoker; a level load must not take it away from them.
    engine::DontDestroyOnLoad(transform()->root()->gameObject());
}

void TimerInvoker::Update() {
    // Scaled time: a paused game (time scale 0) adds nothing, so every countdown stands still.
    _oneSecTimer += engine::Time::deltaTime();
    // One tick a frame at most; a long frame's extra seconds come one per following frame.
    if (_oneSecTimer >= 1.0f) {
        _oneSecTimer -= 1.0f;
        OnOneSecondTick.Invoke();
    }
}

} // namespace game
