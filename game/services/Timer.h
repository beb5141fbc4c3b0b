#pragma once
#include "engine/core/Event.h"

namespace game {

// A countdown in whole seconds driven by TimerInvoker's one-second tick. Started with N seconds it
// announces N-1 ... 0 on its first N ticks, finishes on tick N+1 and then announces -1.
// Each Start adds one tick subscription and each finish or Stop removes one, so a running timer
// started again counts twice per tick and finishes once per subscription: stop it before a restart.
// Destroying a timer drops its subscriptions; it may be destroyed from its own listeners.
class Timer {
public:
    explicit Timer(float seconds);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // A non-positive time finishes at once (dropping one subscription); the value is announced either way.
    void SetTime(float seconds);
    // Subscribes once more to the tick while time remains; otherwise finishes at once.
    void Start();
    // Drops one tick subscription and keeps the remaining time; raises nothing.
    void Stop();

    // Below zero once the timer has finished.
    float RemainingSeconds() const { return _remainingSeconds; }

    engine::Event<float> OnTimerValueChange;
    engine::Event<> OnTimerFinish;

private:
    // Lets a raise find out that a listener destroyed this timer.
    struct AliveScope;

    void Tick();
    void Unsubscribe();

    float _remainingSeconds = 0;
    // Skips this timer in a tick raise already running when it is destroyed.
    engine::Lifetime _lifetime;
    bool* _destroyedFlag = nullptr;
};

} // namespace game
