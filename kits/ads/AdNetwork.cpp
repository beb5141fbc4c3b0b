/*
 * Imitates an ad network: loads, expiries and shows are timed jobs whose outcome comes from the
 * settings and a seeded random generator. One worker thread takes the jobs from a heap ordered by
 * due time and runs them; the listeners are called from that thread. An ad goes from Cache through
 * FinishLoad to Show and BeginShow, which builds an overlay on the main thread; the Report methods
 * then turn what happens there back into jobs. mutex_ guards the slots, the settings masks and the
 * queue, while listenerMutex_ guards the listener pointers and is held during their calls.
 */
#include "kits/ads/AdNetwork.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "kits/ads/AdOverlay.h"

#include <algorithm>

namespace kits::ads {
namespace {
const char* NameOf(AdType type) { return type == Interstitial ? "interstitial" : "rewarded video"; }
} // namespace

// The thread enters Loop at once, so whatever Loop uses must be constructed before thread_.
AdNetwork::AdNetwork(NetworkSettings settings)
    : settings_(settings), random_(settings.seed), alive_(std::make_shared<bool>(true)), thread_([this] { Loop(); }) {}

// A job that is running is finished, but jobs still waiting are dropped. The lock is released
// before the join because the worker needs it to leave Loop. A callback must not destroy the
// network, since a thread cannot join itself.
AdNetwork::~AdNetwork() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

bool AdNetwork::IsValidAppKey(std::string_view key) {
    return key.size() == kAppKeyLength &&
           std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Changes only the mask and starts no load. The mask is read when initialisation ends and when a
// load fails, an ad expires or a show closes.
void AdNetwork::SetAutoCache(uint32_t types, bool autoCache) {
    std::lock_guard lock(mutex_);
    autoCache_ = autoCache ? (autoCache_ | types) : (autoCache_ & ~types);
}

// True means that the handshake has been scheduled, not that it is done; initialized() turns true
// when its job has run.
bool AdNetwork::Initialize(std::string_view appKey, uint32_t types, InitializationListener* listener) {
    {
        std::lock_guard lock(mutex_);
        if (initializeCalled_) {
            engine::Log::Error("ads: the network is initialised once; a second initialisation is ignored");
            return false;
        }
        // Set before the key is checked, so a call with a bad key also uses up the single attempt.
        initializeCalled_ = true;
    }
    if (!IsValidAppKey(appKey)) {
        engine::Log::Error("ads: the application key \"" + std::string(appKey) +
                           "\" is not 48 lower-case hexadecimal characters; no ads will load");
        return false;
    }
    {
        std::lock_guard lock(listenerMutex_);
        initializationListener_ = listener;
    }
    std::lock_guard lock(mutex_);
    // Bits other than the two known types are dropped. Cache ignores types that are not in this
    // mask.
    types_ = types & (Interstitial | RewardedVideo);
    // The handshake with the network takes one load time, as a load does.
    Schedule(settings_.minLoadTime, [this] {
        uint32_t autoTypes = 0;
        {
            std::lock_guard inner(mutex_);
            initialized_ = true;
            autoTypes = autoCache_ & types_;
        }
        // The listener hears of the initialisation before the first loads are even scheduled, so
        // no load result can come ahead of it.
        Deliver([this] {
            if (initializationListener_) initializationListener_->OnInitializationFinished({});
        });
        // Cache takes mutex_ itself, so it is called after the block above has released it.
        if (autoTypes & RewardedVideo) Cache(RewardedVideo);
        if (autoTypes & Interstitial) Cache(Interstitial);
    });
    return true;
}

bool AdNetwork::initialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

// Waits while a callback is being delivered, so once this returns the worker no longer uses the
// previous object. The pointer is not owned, and null turns the calls off. The two setters below
// work the same way.
void AdNetwork::SetInterstitialCallbacks(InterstitialCallbacks* callbacks) {
    std::lock_guard lock(listenerMutex_);
    interstitialCallbacks_ = callbacks;
}

void AdNetwork::SetRewardedVideoCallbacks(RewardedVideoCallbacks* callbacks) {
    std::lock_guard lock(listenerMutex_);
    rewardedCallbacks_ = callbacks;
}

void AdNetwork::SetInitializationListener(InitializationListener* listener) {
    std::lock_guard lock(listenerMutex_);
    initializationListener_ = listener;
}

bool AdNetwork::IsLoaded(AdType type) const {
    std::lock_guard lock(mutex_);
    const Slot& slot = SlotOf(type);
    // An ad that is on its way to the screen keeps loaded set for a while, so showing has to be
    // checked too.
    return slot.loaded && !slot.showing;
}

void AdNetwork::Cache(AdType type) {
    std::lock_guard lock(mutex_);
    // Calls that come too early, name a type not asked for, or find an ad loading or loaded are
    // ignored without a callback.
    if (!initialized_ || !(types_ & type)) return;
    Slot& slot = SlotOf(type);
    if (slot.loading || slot.loaded) return;
    slot.loading = true;
    // A maximum below the minimum counts as no span. With 500 and 1500 ms the span is 1000, and
    // the remainder by 1001 gives 0 to 1000, so the delay runs from 500 to 1500 with both ends
    // possible.
    const auto span = std::max<int64_t>(0, (settings_.maxLoadTime - settings_.minLoadTime).count());
    const auto delay =
        settings_.minLoadTime + std::chrono::milliseconds(span ? static_cast<int64_t>(random_() % (span + 1)) : 0);
    Schedule(delay, [this, type] { FinishLoad(type); });
}

void AdNetwork::FinishLoad(AdType type) {
    bool filled = false;
    bool autoCache = false;
    {
        std::lock_guard lock(mutex_);
        Slot& slot = SlotOf(type);
        slot.loading = false;
        // The chance is drawn last, and only if the mode and the demand allow a fill. Changing
        // this order changes the random numbers that later loads and shows receive for the same
        // seed.
        filled = settings_.mode != FillMode::NoFill && (settings_.demand & type) && !Chance(settings_.loadFailureRate);
        if (filled) {
            slot.loaded = true;
            // Numbers this ad for its expiry job. If ad 1 is used and ad 2 is loaded before the
            // first timer ends, that timer carries 1, finds 2 and leaves the new ad alone.
            const uint64_t generation = ++slot.generation;
            if (settings_.expiry.count() > 0)
                Schedule(settings_.expiry, [this, type, generation] { Expire(type, generation); });
        }
        autoCache = !filled && (autoCache_ & type);
    }
    if (type == Interstitial) {
        Deliver([this, filled] {
            if (!interstitialCallbacks_) return;
            if (filled) interstitialCallbacks_->OnInterstitialLoaded(false);
            else interstitialCallbacks_->OnInterstitialFailedToLoad();
        });
    } else {
        Deliver([this, filled] {
            if (!rewardedCallbacks_) return;
            if (filled) rewardedCallbacks_->OnRewardedVideoLoaded(false);
            else rewardedCallbacks_->OnRewardedVideoFailedToLoad();
        });
    }
    // A failed load is tried again after another load delay, for as long as auto caching is on.
    // The failure callback comes first.
    if (autoCache) Cache(type);
}

void AdNetwork::Expire(AdType type, uint64_t generation) {
    bool autoCache = false;
    {
        std::lock_guard lock(mutex_);
        Slot& slot = SlotOf(type);
        // Nothing expires if the ad is used up, is being shown, or has been replaced by a newer
        // one.
        if (!slot.loaded || slot.showing || slot.generation != generation) return;
        slot.loaded = false;
        autoCache = autoCache_ & type;
    }
    Deliver([this, type] {
        if (type == Interstitial && interstitialCallbacks_) interstitialCallbacks_->OnInterstitialExpired();
        if (type == RewardedVideo && rewardedCallbacks_) rewardedCallbacks_->OnRewardedVideoExpired();
    });
    if (autoCache) Cache(type);
}

// The result says whether the show was accepted. A refusal, for want of a free ad or a placement
// name, also raises the show-failed callback, from a job and so never inside this call.
bool AdNetwork::Show(AdType type, std::string_view placement) {
    std::lock_guard lock(mutex_);
    Slot& slot = SlotOf(type);
    const bool ready = slot.loaded && !slot.showing && !placement.empty();
    if (ready) {
        // Reserved at once, before the overlay exists, so that a second Show straight after this
        // one is refused. loaded stays set until the overlay reports that it is up.
        slot.showing = true;
        slot.finished = false;
    }
    Schedule(std::chrono::milliseconds(0), [this, type, ready] {
        if (ready) BeginShow(type);
        else
            Deliver([this, type] {
                if (type == Interstitial && interstitialCallbacks_) interstitialCallbacks_->OnInterstitialShowFailed();
                if (type == RewardedVideo && rewardedCallbacks_) rewardedCallbacks_->OnRewardedVideoShowFailed();
            });
    });
    return ready;
}

void AdNetwork::SetOverlayTemplate(AdType type, std::shared_ptr<const engine::Template> overlay) {
    std::lock_guard lock(mutex_);
    (type == Interstitial ? interstitialOverlay_ : rewardedOverlay_) = std::move(overlay);
}

// Runs on the worker, decides whether the show fails and otherwise hands the building of the
// overlay to the main thread.
void AdNetwork::BeginShow(AdType type) {
    std::shared_ptr<const engine::Template> overlay;
    bool fails = false;
    float seconds = 0;
    {
        std::lock_guard lock(mutex_);
        // Copied under the lock, so the template stays alive for the posted function even if
        // SetOverlayTemplate replaces it meanwhile.
        overlay = type == Interstitial ? interstitialOverlay_ : rewardedOverlay_;
        fails = !overlay || settings_.mode == FillMode::FailShow || Chance(settings_.showFailureRate);
        seconds = type == Interstitial ? settings_.interstitialCountdownSeconds : settings_.rewardedVideoSeconds;
    }
    // The overlay is built on the main thread; with no running world the ad cannot show either.
    const std::weak_ptr<bool> alive = alive_;
    const bool posted = !fails && engine::World::PostToMainThread([this, alive, overlay, type, seconds] {
        // The function may run after the network has been destroyed. The weak pointer shows that,
        // and nothing reached through this is touched before the check.
        if (alive.expired()) return;
        engine::GameObject* root = engine::Instantiate(*overlay);
        AdOverlay* view = root ? root->GetComponentInChildren<AdOverlay>(true) : nullptr;
        if (!view) {
            engine::Log::Error(std::string("ads: the ") + NameOf(type) + " overlay template has no AdOverlay");
            // The object was created although it has no view, so it has to be removed again before
            // the failure is reported.
            if (root) engine::Destroy(root);
            ReportShowFailed(type);
            return;
        }
        engine::DontDestroyOnLoad(root);
        view->Begin(this, alive, type, seconds);
        ReportShown(type);
    });
    if (!posted) ShowFailedNow(type);
}

void AdNetwork::ShowFailedNow(AdType type) {
    {
        std::lock_guard lock(mutex_);
        // Only showing is cleared. The ad was not seen, so it stays loaded and can be shown again.
        SlotOf(type).showing = false;
    }
    Deliver([this, type] {
        if (type == Interstitial && interstitialCallbacks_) interstitialCallbacks_->OnInterstitialShowFailed();
        if (type == RewardedVideo && rewardedCallbacks_) rewardedCallbacks_->OnRewardedVideoShowFailed();
    });
}

void AdNetwork::ReportShowFailed(AdType type) {
    std::lock_guard lock(mutex_);
    // Called on the main thread; going through a job moves the callback to the worker, where the
    // others run.
    Schedule(std::chrono::milliseconds(0), [this, type] { ShowFailedNow(type); });
}

void AdNetwork::ReportShown(AdType type) {
    std::lock_guard lock(mutex_);
    // Counted at once, while the slot changes in the job. Reports are scheduled without delay and
    // equal times keep their order, so shown, clicked and closed reach the listener in the order
    // they were reported.
    ++shown_;
    Schedule(std::chrono::milliseconds(0), [this, type] {
        {
            std::lock_guard inner(mutex_);
            SlotOf(type).loaded = false; // shown ads are used up
        }
        Deliver([this, type] {
            if (type == Interstitial && interstitialCallbacks_) interstitialCallbacks_->OnInterstitialShown();
            if (type == RewardedVideo && rewardedCallbacks_) rewardedCallbacks_->OnRewardedVideoShown();
        });
    });
}

void AdNetwork::ReportClicked(AdType type) {
    std::lock_guard lock(mutex_);
    Schedule(std::chrono::milliseconds(0), [this, type] {
        Deliver([this, type] {
            if (type == Interstitial && interstitialCallbacks_) interstitialCallbacks_->OnInterstitialClicked();
            if (type == RewardedVideo && rewardedCallbacks_) rewardedCallbacks_->OnRewardedVideoClicked();
        });
    });
}

void AdNetwork::ReportFinished(AdType type) {
    if (type != RewardedVideo) return;
    std::lock_guard lock(mutex_);
    Schedule(std::chrono::milliseconds(0), [this] {
        {
            std::lock_guard inner(mutex_);
            // A second finish, or one that arrives after the close, gives no further reward.
            if (!rewarded_.showing || rewarded_.finished) return;
            rewarded_.finished = true;
        }
        Deliver([this] {
            if (rewardedCallbacks_) rewardedCallbacks_->OnRewardedVideoFinished(1, "reward");
        });
    });
}

void AdNetwork::ReportClosed(AdType type) {
    std::lock_guard lock(mutex_);
    Schedule(std::chrono::milliseconds(0), [this, type] {
        bool finished = false;
        bool autoCache = false;
        {
            std::lock_guard inner(mutex_);
            Slot& slot = SlotOf(type);
            if (!slot.showing) return;
            slot.showing = false;
            slot.loaded = false;
            // Read before the callback, which passes it on: closed with true means that the video
            // was watched to its end. For that, ReportFinished has to come before ReportClosed.
            finished = slot.finished;
            autoCache = autoCache_ & type;
        }
        Deliver([this, type, finished] {
            if (type == Interstitial && interstitialCallbacks_) interstitialCallbacks_->OnInterstitialClosed();
            if (type == RewardedVideo && rewardedCallbacks_) rewardedCallbacks_->OnRewardedVideoClosed(finished);
        });
        if (autoCache) Cache(type);
    });
}

uint64_t AdNetwork::shownCount() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

// The caller holds mutex_, as random_ is shared. Rates of 0 or less and 1 or more are decided
// without a draw; 0.25 is true for draws below 0.25.
bool AdNetwork::Chance(double rate) {
    if (rate <= 0) return false;
    if (rate >= 1) return true;
    return std::uniform_real_distribution<double>(0, 1)(random_) < rate;
}

// The standard heap keeps its greatest element in front, so ordering by "runs later" puts the
// earliest job there. For equal times the lower order number wins, which makes such jobs run in
// the order they were scheduled.
bool AdNetwork::Later(const Job& a, const Job& b) const {
    if (settings_.frameClock) {
        if (a.dueFrameTime != b.dueFrameTime) return a.dueFrameTime > b.dueFrameTime;
    } else if (a.due != b.due) {
        return a.due > b.due;
    }
    return a.order > b.order;
}

bool AdNetwork::FrontDue() const {
    if (jobs_.empty()) return false;
    return settings_.frameClock ? jobs_.front().dueFrameTime <= frameTime_ : jobs_.front().due <= Clock::now();
}

// The caller must hold mutex_. Both due times are stored, and frameClock decides which one counts:
// 250 ms scheduled at frame time 2.0 is due at 2.25.
void AdNetwork::Schedule(std::chrono::milliseconds delay, std::function<void()> run) {
    const double frameDelay = std::chrono::duration<double>(delay).count();
    jobs_.push_back(Job{Clock::now() + delay, frameTime_ + frameDelay, nextOrder_++, std::move(run)});
    std::push_heap(jobs_.begin(), jobs_.end(), [this](const Job& a, const Job& b) { return Later(a, b); });
    // The worker may be sleeping until a later job is due, so it has to look at the front again.
    wake_.notify_one();
}

// With the frame clock, moves time on and waits until the worker has run all that is due,
// including jobs that those jobs scheduled. Negative time counts as zero. It must not be called
// from a callback, because running_ stays true until that callback returns.
void AdNetwork::Tick(float seconds) {
    if (!settings_.frameClock) return;
    std::unique_lock lock(mutex_);
    frameTime_ += seconds > 0 ? seconds : 0;
    wake_.notify_one();
    idle_.wait(lock, [this] { return stopping_ || (!running_ && !FrontDue()); });
}

// The functions passed in read the listener pointer under this lock, so it cannot change between
// the null check and the call. mutex_ is not held here, so a callback may call methods such as
// IsLoaded, Cache or Show.
void AdNetwork::Deliver(std::function<void()> call) {
    std::lock_guard lock(listenerMutex_);
    call();
}

void AdNetwork::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stopping_) break;
        if (!FrontDue()) {
            idle_.notify_all();
            // Under the frame clock real time makes nothing due, so the worker sleeps until Tick,
            // Schedule or the destructor wakes it. A wake-up without cause does no harm, as the
            // loop checks everything again.
            if (jobs_.empty() || settings_.frameClock) {
                wake_.wait(lock);
            } else {
                // A copy: the wait lets go of the lock, and a job scheduled meanwhile may move the list.
                const auto due = jobs_.front().due;
                wake_.wait_until(lock, due);
            }
            continue;
        }
        std::pop_heap(jobs_.begin(), jobs_.end(), [this](const Job& a, const Job& b) { return Later(a, b); });
        // pop_heap has moved the earliest job to the back, from where it can be taken without
        // disturbing the rest.
        Job job = std::move(jobs_.back());
        jobs_.pop_back();
        // Covers the time without the lock. The queue may be empty then while the job still works,
        // and without this flag Tick would return too early.
        running_ = true;
        lock.unlock();
        job.run();
        lock.lock();
        running_ = false;
    }
    // Lets a waiting Tick go when the worker stops.
    idle_.notify_all();
}

} // namespace kits::ads
