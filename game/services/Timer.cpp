/*
 * Counts down by subscribing Tick to the invoker's one-second event; Tick takes one off the
 * remaining time and announces it. A finish in Tick first drops one subscription and then tells
 * the listeners, so a listener may set a new time and start again at once.
 */
#include "game/services/Timer.h"

#include "engine/platform/Log.h"
#include "game/services/TimerInvoker.h"

namespace game {

struct Timer::AliveScope {
    explicit AliveScope(Timer& t) : timer(t), outer(t._destroyedFlag) { t._destroyedFlag = &destroyed; }
    ~AliveScope() {
        // Raises can nest: a finish listener may call SetTime(0), which opens a second scope. The
        // timer's destructor marks only the innermost flag, so an ending scope passes the news
        // outward.
        if (!destroyed) timer._destroyedFlag = outer;
        else if (outer) *outer = true;
    }
    AliveScope(const AliveScope&) = delete;
    AliveScope& operator=(const AliveScope&) = delete;

    Timer& timer;
    bool* outer;
    bool destroyed = false;
};

Timer::Timer(float seconds) { SetTime(seconds); }

Timer::~Timer() {
    if (_destroyedFlag) *_destroyedFlag = true;
    if (TimerInvoker* invoker = TimerInvoker::Instance()) invoker->OnOneSecondTick.RemoveAll(this);
}

void Timer::Unsubscribe() {
    if (TimerInvoker* invoker = TimerInvoker::Instance()) invoker->OnOneSecondTick.Remove(this, &Timer::Tick);
}

void Timer::SetTime(float seconds) {
    if (seconds <= 0) {
        Unsubscribe();
        AliveScope alive(*this);
        OnTimerFinish.Invoke();
        if (alive.destroyed) return;
    }
    _remainingSeconds = seconds;
    OnTimerValueChange.Invoke(seconds);
}

void Timer::Start() {
    if (_remainingSeconds <= 0) {
        OnTimerFinish.Invoke();
        return;
    }
    TimerInvoker* invoker = TimerInvoker::Instance();
    if (!invoker) {
        engine::LogError("a timer was started with no TimerInvoker in the game; it will not count");
        return;
    }
    invoker->OnOneSecondTick.Add(_lifetime, this, &Timer::Tick);
}

void Timer::Stop() { Unsubscribe(); }

void Timer::Tick() {
    if (_remainingSeconds <= 0) {
        Unsubscribe();
        AliveScope alive(*this);
        OnTimerFinish.Invoke();
        if (alive.destroyed) return;
    }
    // Runs after a finish too: 0 becomes -1, or, when a listener has just set 60, the value is 59
    // within the same tick.
    _remainingSeconds -= 1;
    OnTimerValueChange.Invoke(_remainingSeconds);
}

} // namespace game
