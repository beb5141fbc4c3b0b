#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "game/services/Timer.h"

#include <memory>
#include <string>

namespace game {

// Requests an interstitial every interval of game time, with a countdown warning shown through the
// failure-message presenter while at most _adsWarningSeconds remain. After a request it waits for
// the request to be over (Ads::InterstitialShowEnd), whatever the outcome, and then counts again.
// Disabling it stops it for good.
class AdsTimer : public engine::Component {
public:
    void Start() override;
    void OnDisable() override;

    // The interval timer; null before the component starts and after it is disabled.
    const Timer* interstitialTimer() const { return _interstitialTimer.get(); }
    bool waitingForAd() const { return _waiting; }

    STRIKE_REFLECT(AdsTimer, engine::Component) {
        r.Field("_interstitialOffsetSeconds", &AdsTimer::_interstitialOffsetSeconds);
        r.Field("_adsWarningSeconds", &AdsTimer::_adsWarningSeconds);
    }

private:
    void OnTimerValue(float seconds);
    void TimerEnd();
    void InterstitialRestart();

    float _interstitialOffsetSeconds = 60;
    float _adsWarningSeconds = 5;
    std::unique_ptr<Timer> _interstitialTimer;
    std::string _timerText;
    bool _waiting = false;
};

} // namespace game
