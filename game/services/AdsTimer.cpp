/*
 * Keeps one Timer counting and turns its two events into a warning text and an interstitial
 * request. The path is a ring: the finish calls TimerEnd, which raises the request, and the end of
 * that request calls InterstitialRestart, which sets the time and starts the timer again.
 * Disabling cuts the ring and drops the timer.
 */
#include "game/services/AdsTimer.h"

#include "game/services/Ads.h"
#include "game/ui/FailedMessagesPresenter.h"

#include <cmath>

namespace game {
namespace {
// The warning's colour: the game's message yellow.
constexpr engine::Color kWarningColor{1.0f, 0.82f, 0.4f, 1.0f};
} // namespace

void AdsTimer::Start() {
    _timerText = "Help.Ads";
    _interstitialTimer = std::make_unique<Timer>(_interstitialOffsetSeconds);
    _interstitialTimer->OnTimerValueChange.Add(this, &AdsTimer::OnTimerValue);
    _interstitialTimer->OnTimerFinish.Add(this, &AdsTimer::TimerEnd);
    _interstitialTimer->Start();
}

void AdsTimer::OnTimerValue(float seconds) {
    // With an ad still showing, the timer announces -1 right after it finishes; that value is not
    // shown.
    if (seconds < 0) return;
    if (seconds > _adsWarningSeconds) return;
    if (FailedMessagesPresenter* presenter = FailedMessagesPresenter::Instance())
        presenter->SearchText(_timerText, static_cast<int>(std::ceil(seconds)), ' ', kWarningColor);
}

void AdsTimer::TimerEnd() {
    _waiting = true;
    // Subscribed before the request goes out: with no ad loaded, InterstitialShowEnd is raised
    // inside the Invoke below, and a later subscription would miss it.
    Ads::InterstitialShowEnd.Add(this, &AdsTimer::InterstitialRestart);
    Ads::InterstitialShow.Invoke();
}

void AdsTimer::InterstitialRestart() {
    _waiting = false;
    Ads::InterstitialShowEnd.Remove(this, &AdsTimer::InterstitialRestart);
    if (!_interstitialTimer) return;
    _interstitialTimer->SetTime(_interstitialOffsetSeconds);
    _interstitialTimer->Start();
}

void AdsTimer::OnDisable() {
    _waiting = false;
    Ads::InterstitialShowEnd.Remove(this, &AdsTimer::InterstitialRestart);
    if (!_interstitialTimer) return;
    _interstitialTimer->OnTimerValueChange.Remove(this, &AdsTimer::OnTimerValue);
    _interstitialTimer->OnTimerFinish.Remove(this, &AdsTimer::TimerEnd);
    _interstitialTimer.reset();
}

} // namespace game
