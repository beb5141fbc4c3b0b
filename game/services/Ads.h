#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Template.h"
#include "game/core/InstanceSlot.h"
#include "game/core/RunReset.h"
#include "kits/ads/AdNetwork.h"

#include <functional>
#include <memory>
#include <string_view>

namespace game {

// The one component that talks to the advertising network: turns the game's requests (the static
// events) into network calls, brings the network's callbacks back to the main thread, keeps the
// network's ad caches filled by hand and reports every step to analytics. Put one on a root object of
// the menu scene: the first live one becomes `Instance()` and survives scene loads.
class Ads : public engine::Component,
            kits::ads::InitializationListener,
            kits::ads::InterstitialCallbacks,
            kits::ads::RewardedVideoCallbacks {
public:
    // The reward callback of a rewarded video, run only when the video was watched to the end.
    using Reward = std::function<void()>;

    // The application key this build was made with (a build setting).
    static std::string_view AppKey();

    static Ads* Instance() { return instance_.get(); }
    // The run's advertising network; none means no ads (every request finds none ready).
    static void UseNetwork(kits::ads::AdNetwork* network) { network_ = network; }
    static kits::ads::AdNetwork* network() { return network_; }

    static inline engine::Event<> InterstitialShow;
    static inline engine::Event<Reward> RewardShow;
    static inline engine::Event<> InterstitialShowEnd;

    // True while the video is being shown; false when none was ready (that request is never paid).
    bool ShowADRewarded(Reward reward);

    void Awake() override;
    void Start() override;
    // Lets the network's time pass with the frame (a network on a frame clock answers in step).
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // The network's callbacks arrive on its own thread; each one that does something is handed to the
    // main thread and handled in a following frame. Public so a test can report as the network does.
    void OnInitializationFinished(const std::vector<std::string>& errors) override;
    void OnInterstitialLoaded(bool) override {}
    void OnInterstitialFailedToLoad() override;
    void OnInterstitialShowFailed() override;
    void OnInterstitialShown() override;
    void OnInterstitialClosed() override;
    void OnInterstitialClicked() override {}
    void OnInterstitialExpired() override;
    void OnRewardedVideoLoaded(bool) override {}
    void OnRewardedVideoFailedToLoad() override;
    void OnRewardedVideoShowFailed() override;
    void OnRewardedVideoShown() override;
    void OnRewardedVideoFinished(double amount, const std::string& currency) override;
    void OnRewardedVideoClosed(bool finished) override;
    void OnRewardedVideoExpired() override;
    void OnRewardedVideoClicked() override {}

    STRIKE_REFLECT(Ads, engine::Component) {
        r.Field("_interstitialOverlay", &Ads::_interstitialOverlay);
        r.Field("_rewardedOverlay", &Ads::_rewardedOverlay);
    }

private:
    // Main-thread handlers.
    void InterstitialRequest();
    void CacheUpkeepAfterInit();
    void InterstitialFailedToShow();
    void InterstitialShown();
    void InterstitialClosed();
    void InterstitialExpired();
    void CacheInterstitial();
    void RewardFinished();
    void RewardShown();
    void RewardFailedToShow();
    void CacheRewarded();
    // From the network's thread: queue handler for the main thread, unless this Ads has gone.
    void Forward(void (Ads::*handler)());

    // The overlays the network shows for each kind of ad.
    std::shared_ptr<const engine::Template> _interstitialOverlay;
    std::shared_ptr<const engine::Template> _rewardedOverlay;

    Reward _reward;
    kits::ads::AdNetwork* _network = nullptr; // the run's, taken when this Ads becomes the instance
    bool _listening = false;
    // Alive while this Ads listens to the network; work handed to the main thread checks it there.
    std::shared_ptr<bool> _alive;

    static void Reset(void*) {
        InterstitialShow.Clear();
        RewardShow.Clear();
        InterstitialShowEnd.Clear();
        network_ = nullptr;
    }
    static inline InstanceSlot<Ads> instance_;
    static inline kits::ads::AdNetwork* network_ = nullptr;
    static inline const RunReset::Registration reset_{&Reset};
};

} // namespace game
