#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {
class Template;
}

namespace kits::ads {

// The network's ad types, usable as a mask in Initialize.
enum AdType : uint32_t { Interstitial = 1, RewardedVideo = 2 };

// How fills are answered: every load filled (less the random failure rate), none filled, or filled
// ads that then fail to show.
enum class FillMode { Fill, NoFill, FailShow };

struct NetworkSettings {
    FillMode mode = FillMode::Fill;
    // Chance that a load in Fill mode fails anyway, and that a loaded ad fails to show.
    double loadFailureRate = 0;
    double showFailureRate = 0;
    uint64_t seed = 1;
    // The ad types the network has buyers for: a load of any other type ends with no fill.
    uint32_t demand = Interstitial | RewardedVideo;
    // Simulated network time of one load, drawn between the two.
    std::chrono::milliseconds minLoadTime{150};
    std::chrono::milliseconds maxLoadTime{600};
    // A loaded ad not shown within this time expires; zero keeps it.
    std::chrono::milliseconds expiry{0};
    // The interstitial's close button waits this long; the rewarded video lasts this long.
    float interstitialCountdownSeconds = 5;
    float rewardedVideoSeconds = 6;
    // Network time passes only as the game's frames report it (Tick), and each Tick returns once the
    // network has answered everything due by then: automation runs whose frames take no real time
    // see the same network every run.
    bool frameClock = false;
};

// Listeners. Every call arrives on the network's own thread; a listener hands the work on.
class InitializationListener {
public:
    virtual ~InitializationListener() = default;
    virtual void OnInitializationFinished(const std::vector<std::string>& errors) = 0;
};

class InterstitialCallbacks {
public:
    virtual ~InterstitialCallbacks() = default;
    virtual void OnInterstitialLoaded(bool isPrecache) = 0;
    virtual void OnInterstitialFailedToLoad() = 0;
    virtual void OnInterstitialShowFailed() = 0;
    virtual void OnInterstitialShown() = 0;
    virtual void OnInterstitialClosed() = 0;
    virtual void OnInterstitialClicked() = 0;
    virtual void OnInterstitialExpired() = 0;
};

class RewardedVideoCallbacks {
public:
    virtual ~RewardedVideoCallbacks() = default;
    virtual void OnRewardedVideoLoaded(bool isPrecache) = 0;
    virtual void OnRewardedVideoFailedToLoad() = 0;
    virtual void OnRewardedVideoShowFailed() = 0;
    virtual void OnRewardedVideoShown() = 0;
    virtual void OnRewardedVideoFinished(double amount, const std::string& currency) = 0;
    virtual void OnRewardedVideoClosed(bool finished) = 0;
    virtual void OnRewardedVideoExpired() = 0;
    virtual void OnRewardedVideoClicked() = 0;
};

// A simulated advertising network with the calls a mobile ad SDK offers. Loads, show outcomes and
// every callback run on the network's own thread; a shown ad is a full-screen overlay built on the
// main thread (through World::PostToMainThread) from the template given for its type.
// All public calls are thread-safe.
class AdNetwork {
public:
    static constexpr size_t kAppKeyLength = 48;

    explicit AdNetwork(NetworkSettings settings = {});
    ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    // 48 lower-case hexadecimal characters.
    static bool IsValidAppKey(std::string_view key);

    void SetAutoCache(uint32_t types, bool autoCache);
    // Once per network: a malformed key is refused with a log line and the network stays without ads.
    // The listener hears the end of initialisation on the network's thread. False when refused.
    bool Initialize(std::string_view appKey, uint32_t types, InitializationListener* listener);
    bool initialized() const;
    // Null removes the listener; returns after any callback to the old one has finished.
    void SetInterstitialCallbacks(InterstitialCallbacks* callbacks);
    void SetRewardedVideoCallbacks(RewardedVideoCallbacks* callbacks);
    void SetInitializationListener(InitializationListener* listener);

    bool IsLoaded(AdType type) const;
    // Starts loading one ad of the type unless one is loaded or loading.
    void Cache(AdType type);
    // Shows the loaded ad of the type; without one, the type's show-failed callback follows.
    bool Show(AdType type, std::string_view placement);
    // The overlay templates; without one an ad of that type fails to show.
    void SetOverlayTemplate(AdType type, std::shared_ptr<const engine::Template> overlay);

    // From the overlay, on the main thread.
    void ReportClicked(AdType type);
    void ReportFinished(AdType type);
    void ReportClosed(AdType type);
    void ReportShown(AdType type);
    void ReportShowFailed(AdType type);

    // Once a frame from the main thread with the frame's real length; only a frame clock uses it.
    void Tick(float seconds);

    const NetworkSettings& settings() const { return settings_; }
    // Ads shown so far (a test's and the automation's view).
    uint64_t shownCount() const;

private:
    using Clock = std::chrono::steady_clock;
    struct Job {
        Clock::time_point due;
        double dueFrameTime; // on a frame clock
        uint64_t order;
        std::function<void()> run;
    };
    struct Slot {
        bool loading = false;
        bool loaded = false;
        bool showing = false;
        bool finished = false;
        uint64_t generation = 0; // a new load makes older expiries stale
    };

    void Schedule(std::chrono::milliseconds delay, std::function<void()> run);
    void Loop();
    bool Later(const Job& a, const Job& b) const;
    bool FrontDue() const; // under mutex_
    Slot& SlotOf(AdType type) { return type == Interstitial ? interstitial_ : rewarded_; }
    const Slot& SlotOf(AdType type) const { return type == Interstitial ? interstitial_ : rewarded_; }
    // Network thread: deliver one callback under the listener lock.
    void Deliver(std::function<void()> call);
    void FinishLoad(AdType type);
    void BeginShow(AdType type);
    void Expire(AdType type, uint64_t generation);
    void ShowFailedNow(AdType type);
    bool Chance(double rate); // under mutex_

    NetworkSettings settings_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_; // a frame clock's Tick waits on it
    double frameTime_ = 0;
    bool running_ = false;
    std::vector<Job> jobs_; // a heap by due time, then order
    uint64_t nextOrder_ = 0;
    bool stopping_ = false;
    bool initialized_ = false;
    bool initializeCalled_ = false;
    uint32_t types_ = 0;
    uint32_t autoCache_ = Interstitial | RewardedVideo;
    Slot interstitial_, rewarded_;
    std::mt19937_64 random_;
    uint64_t shown_ = 0;
    std::shared_ptr<const engine::Template> interstitialOverlay_, rewardedOverlay_;
    // Expires with the network: work posted to the main thread checks it there.
    std::shared_ptr<bool> alive_;

    // Held while a callback runs, so removing a listener waits for it.
    std::mutex listenerMutex_;
    InterstitialCallbacks* interstitialCallbacks_ = nullptr;
    RewardedVideoCallbacks* rewardedCallbacks_ = nullptr;
    InitializationListener* initializationListener_ = nullptr;

    std::thread thread_; // last: starts once everything above exists
};

} // namespace kits::ads
