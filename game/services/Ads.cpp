/*
 * Carries the game's ad requests to the network and the network's answers back to the game. Awake
 * claims the single instance and subscribes to the request events, and Start then initializes the
 * network and registers for its callbacks. Each callback that needs work goes through Forward,
 * which queues a handler for the main thread, where events are raised, rewards paid and the next
 * ad requested. Caching is done by hand, so every closed, expired or failed ad has to lead to a
 * new Cache call.
 */
#include "game/services/Ads.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/GameFlowEvents.h"
#include "game/ui/GameMessagePresenter.h"
#include "kits/analytics/Analytics.h"

namespace game {
namespace {
using kits::ads::Interstitial;
using kits::ads::RewardedVideo;
using kits::analytics::Analytics;
} // namespace

std::string_view Ads::AppKey() { return STRIKE_ADS_APP_KEY; }

void Ads::Awake() {
    // A second Ads stops here with no subscriptions and no network, so its Start, Update and
    // OnDestroy do nothing either.
    if (!instance_.Claim(this)) return;
    _network = network_;
    // Applied to the root, since this component may sit on a child and only whole root objects
    // outlive a scene.
    engine::DontDestroyOnLoad(transform()->root()->gameObject());
    InterstitialShow.Add(this, &Ads::InterstitialRequest);
    RewardShow.Add(this, &Ads::ShowADRewarded);
    if (_network) {
        // With automatic caching off, ads load only through CacheInterstitial and CacheRewarded.
        _network->SetAutoCache(Interstitial, false);
        _network->SetAutoCache(RewardedVideo, false);
        _network->SetOverlayTemplate(Interstitial, _interstitialOverlay);
        _network->SetOverlayTemplate(RewardedVideo, _rewardedOverlay);
    }
}

void Ads::Start() {
    if (Instance() != this || !_network) return;
    // Made before Initialize, because a callback may come as soon as the network starts and
    // Forward takes its weak pointer from here.
    _alive = std::make_shared<bool>(true);
    _listening = true;
    // A refused key has been logged by the network; the game plays on without ads.
    _network->Initialize(AppKey(), Interstitial | RewardedVideo, this);
    _network->SetInterstitialCallbacks(this);
    _network->SetRewardedVideoCallbacks(this);
}

void Ads::Update() {
    // Unscaled time keeps an ad running while the game's time is stopped.
    if (_listening) _network->Tick(engine::Time::unscaledDeltaTime());
}

void Ads::OnDestroy() {
    if (!_listening) return;
    _listening = false;
    // Waits for a callback in progress; none reaches this Ads afterwards.
    _network->SetInitializationListener(nullptr);
    _network->SetInterstitialCallbacks(nullptr);
    _network->SetRewardedVideoCallbacks(nullptr);
    // Work already queued holds only a weak pointer, so dropping the last owner turns those
    // handlers into no-ops.
    _alive.reset();
}

void Ads::OnApplicationQuit() {
    if (Instance() == this) Analytics::LogEvent("AppQuit");
}

// The check and the handler run together on the main thread, so this Ads cannot be destroyed
// between them. The weak pointer keeps nothing alive.
void Ads::Forward(void (Ads::*handler)()) {
    std::weak_ptr<bool> alive = _alive;
    engine::World::PostToMainThread([this, alive, handler] {
        if (!alive.expired()) (this->*handler)();
    });
}

// Interstitials.

void Ads::InterstitialRequest() {
    if (_network && _network->IsLoaded(Interstitial)) {
        Analytics::LogEvent("InterstitialShow");
        _network->Show(Interstitial, "Interstitial");
        GameFlowEvents::CursorState.Invoke(false);
        return;
    }
    // With no ad ready the end is announced at once, so whoever waits for InterstitialShowEnd can
    // carry on.
    Analytics::LogEvent("InterstitialNotReady");
    InterstitialShowEnd.Invoke();
}

void Ads::OnInterstitialShown() { Forward(&Ads::InterstitialShown); }
void Ads::InterstitialShown() { Analytics::LogEvent("InterstitialShown"); }

void Ads::OnInterstitialShowFailed() { Forward(&Ads::InterstitialFailedToShow); }
void Ads::InterstitialFailedToShow() {
    InterstitialShowEnd.Invoke();
    Analytics::LogEvent("InterstitialFailShow");
}

void Ads::OnInterstitialClosed() { Forward(&Ads::InterstitialClosed); }
// Ends the wait, gives back the cursor state that the request switched off and loads the next ad.
void Ads::InterstitialClosed() {
    InterstitialShowEnd.Invoke();
    GameFlowEvents::CursorState.Invoke(true);
    CacheInterstitial();
    Analytics::LogEvent("InterstitialClosed");
}

void Ads::OnInterstitialExpired() { Forward(&Ads::InterstitialExpired); }
void Ads::InterstitialExpired() {
    InterstitialShowEnd.Invoke();
    CacheInterstitial();
}

void Ads::OnInterstitialFailedToLoad() { Forward(&Ads::CacheInterstitial); }
void Ads::CacheInterstitial() {
    if (_network) _network->Cache(Interstitial);
}

// Rewarded videos.

bool Ads::ShowADRewarded(Reward reward) {
    _reward = std::move(reward); // only the latest requester is paid
    if (_network && _network->IsLoaded(RewardedVideo)) {
        Analytics::LogEvent("RewardShow");
        _network->Show(RewardedVideo, "Reward");
        return true;
    }
    Analytics::LogEvent("RewardNotReady");
    // Without a message presenter the request is still refused, just without a notice on screen.
    if (GameMessagePresenter* presenter = GameMessagePresenter::Instance())
        presenter->SearchText("GameProcess.AdsNotReady");
    return false;
}

void Ads::OnRewardedVideoFinished(double, const std::string&) { Forward(&Ads::RewardFinished); }
void Ads::RewardFinished() {
    // The only path that pays; taken out first so a payout that asks again keeps its new request.
    Reward reward = std::move(_reward);
    // A moved-from function has no guaranteed state, so it is emptied explicitly. A repeated
    // finish report then finds nothing to pay.
    _reward = nullptr;
    if (reward) reward();
}

void Ads::OnRewardedVideoShown() { Forward(&Ads::RewardShown); }
void Ads::RewardShown() { Analytics::LogEvent("RewardShown"); }

void Ads::OnRewardedVideoShowFailed() { Forward(&Ads::RewardFailedToShow); }
void Ads::RewardFailedToShow() { Analytics::LogEvent("FailShowReward"); }

// Whether the video was finished is ignored here, since payment hangs on the finished callback
// alone; closing only loads the next video.
void Ads::OnRewardedVideoClosed(bool) { Forward(&Ads::CacheRewarded); }
void Ads::OnRewardedVideoExpired() { Forward(&Ads::CacheRewarded); }
void Ads::OnRewardedVideoFailedToLoad() { Forward(&Ads::CacheRewarded); }
void Ads::CacheRewarded() {
    if (_network) _network->Cache(RewardedVideo);
}

void Ads::OnInitializationFinished(const std::vector<std::string>&) { Forward(&Ads::CacheUpkeepAfterInit); }
// Requests the first ad of each kind; later requests follow from ads that close, expire or fail to
// load.
void Ads::CacheUpkeepAfterInit() {
    CacheRewarded();
    CacheInterstitial();
}

} // namespace game
