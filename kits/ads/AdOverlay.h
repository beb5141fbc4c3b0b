#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kits/ads/AdNetwork.h"

#include <memory>

namespace kits::ads {

// The full-screen ad the network shows, built from its type's template. An interstitial counts down
// before its close button appears; a rewarded video plays for its length with a progress bar and the
// seconds left, and reports itself watched only when it reaches the end. Game time stands still while
// an ad is up (it runs on unscaled time).
class AdOverlay : public engine::Component {
public:
    // Called by the network once the overlay is built.
    void Begin(AdNetwork* network, std::weak_ptr<bool> networkAlive, AdType type, float seconds);

    // Button actions.
    void Close();
    void Click();

    void Update() override;
    void OnDestroy() override;

    float elapsedSeconds() const { return _elapsed; }
    bool finished() const { return _finished; }

    STRIKE_REFLECT(AdOverlay, engine::Component) {
        r.Field("_countdownText", &AdOverlay::_countdownText);
        r.Field("_countdownFrame", &AdOverlay::_countdownFrame);
        r.Field("_closeButton", &AdOverlay::_closeButton);
        r.Field("_progressFill", &AdOverlay::_progressFill);
        r.Field("_finishedLabel", &AdOverlay::_finishedLabel);
        r.Field("_animated", &AdOverlay::_animated);
        r.Method("Close", &AdOverlay::Close);
        r.Method("Click", &AdOverlay::Click);
    }

private:
    void Refresh();
    void RestoreTime();

    // Seconds left (whole, rounded up) for the interstitial's wait or the video's length.
    engine::Ref<engine::Text> _countdownText;
    // Hidden with the interstitial's countdown once it may be closed (the text's own object without one).
    engine::Ref<engine::GameObject> _countdownFrame;
    // Shown when the interstitial may be closed; always shown over a video (closing early pays nothing).
    engine::Ref<engine::GameObject> _closeButton;
    engine::Ref<engine::Image> _progressFill;
    engine::Ref<engine::GameObject> _finishedLabel;
    // Swings to and fro while the ad plays.
    engine::Ref<engine::RectTransform> _animated;

    AdNetwork* _network = nullptr;
    std::weak_ptr<bool> _networkAlive;
    AdType _type = Interstitial;
    float _seconds = 0;
    float _elapsed = 0;
    int _shownSeconds = -1;
    bool _begun = false;
    bool _finished = false;
    bool _closed = false;
    bool _pausedTime = false;
    float _timeScaleBefore = 1;
    float _animatedX = 0;
};

} // namespace kits::ads
