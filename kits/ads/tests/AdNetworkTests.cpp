/*
 * Drives the network and its overlay together in a headless world. The network answers on its own
 * thread while overlays live on the main thread, so most tests make a request and then step frames
 * until a recorded callback or a visible state proves the answer came. A recorder keeps the
 * callbacks in order of arrival, which lets tests compare whole sequences. The frame-clock test
 * needs no such waiting, since there time moves only through Tick. The last test repeats load and
 * show many times and checks that the counts balance.
 */
#include "kits/ads/AdNetwork.h"
#include "kits/ads/AdOverlay.h"

#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

namespace kits::ads {
namespace {

// Sixteen digits three times over, which makes the 48 characters a valid key needs.
constexpr const char* kKey = "0123456789abcdef0123456789abcdef0123456789abcdef";

// Records every callback by name, on whatever thread it comes; counts how many came off the test's thread.
class Recorder : public InitializationListener, public InterstitialCallbacks, public RewardedVideoCallbacks {
public:
    // Takes the id of the thread that runs the test, so Hear can tell callbacks made there from
    // those made on the network's thread.
    explicit Recorder(std::thread::id mainThread) : main_(mainThread) {}
    int Count(const std::string& name) const {
        // The network's thread may be adding to the map at this moment, so even a read takes the
        // lock.
        std::lock_guard lock(mutex_);
        auto it = counts_.find(name);
        return it == counts_.end() ? 0 : it->second;
    }
    // Returns a copy made under the lock. Callers may keep it and index into it while further
    // callbacks arrive, but it does not grow: a waiting test has to call again.
    std::vector<std::string> Order() const {
        std::lock_guard lock(mutex_);
        return order_;
    }
    int onMainThread() const { return onMain_; }

    void OnInitializationFinished(const std::vector<std::string>&) override { Hear("initialised"); }
    void OnInterstitialLoaded(bool) override { Hear("i.loaded"); }
    void OnInterstitialFailedToLoad() override { Hear("i.failedToLoad"); }
    void OnInterstitialShowFailed() override { Hear("i.showFailed"); }
    void OnInterstitialShown() override { Hear("i.shown"); }
    void OnInterstitialClosed() override { Hear("i.closed"); }
    void OnInterstitialClicked() override { Hear("i.clicked"); }
    void OnInterstitialExpired() override { Hear("i.expired"); }
    void OnRewardedVideoLoaded(bool) override { Hear("r.loaded"); }
    void OnRewardedVideoFailedToLoad() override { Hear("r.failedToLoad"); }
    void OnRewardedVideoShowFailed() override { Hear("r.showFailed"); }
    void OnRewardedVideoShown() override { Hear("r.shown"); }
    void OnRewardedVideoFinished(double, const std::string&) override { Hear("r.finished"); }
    // The flag becomes part of the name, so a plain comparison of sequences also checks whether
    // the network counted the video as watched.
    void OnRewardedVideoClosed(bool finished) override { Hear(finished ? "r.closedFinished" : "r.closedEarly"); }
    void OnRewardedVideoExpired() override { Hear("r.expired"); }
    void OnRewardedVideoClicked() override { Hear("r.clicked"); }

private:
    // One lock covers the count, the order and the thread check, so the total of the counts
    // matches the length of the order whenever another thread looks.
    void Hear(const std::string& name) {
        std::lock_guard lock(mutex_);
        ++counts_[name];
        order_.push_back(name);
        if (std::this_thread::get_id() == main_) ++onMain_;
    }
    std::thread::id main_;
    mutable std::mutex mutex_;
    std::map<std::string, int> counts_;
    std::vector<std::string> order_;
    int onMain_ = 0;
};

// Loads take 1 to 3 ms, which keeps real waiting short. The ad lengths of 1 s and 2 s are what the
// RunFor calls in the tests are measured against, so changing them means changing those too.
NetworkSettings QuickSettings(FillMode mode = FillMode::Fill) {
    NetworkSettings s;
    s.mode = mode;
    s.minLoadTime = std::chrono::milliseconds(1);
    s.maxLoadTime = std::chrono::milliseconds(3);
    s.interstitialCountdownSeconds = 1;
    s.rewardedVideoSeconds = 2;
    return s;
}

// Steps frames until pred holds; the network answers in real time, so each frame yields a little.
template <class Pred>
bool StepUntil(engine::testing::HeadlessWorld& w, Pred pred, float dt = engine::testing::HeadlessWorld::kFrame) {
    // The limit is real time, not frames: an answer that never comes fails the test after 20
    // seconds instead of hanging it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The condition is tested before the first step, so one that already holds costs no frame.
    while (!pred()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        w.Step(dt);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// The builder keeps the bare name pointer and uses it when the ad is built, so the string must
// outlive the template; the literals passed in this file do. The same name is the path under which
// Overlay finds the object.
std::shared_ptr<const engine::Template> OverlayTemplate(const char* name) {
    return std::make_shared<engine::Template>(name, [name](engine::Transform*) {
        engine::GameObject* go = engine::World::current()->CreateGameObject(name);
        // The overlay gets no widgets. Refresh skips each one that is missing, so these tests
        // cover timing and reporting rather than what is drawn.
        go->AddComponent<AdOverlay>();
        return go;
    });
}

// Each test makes its network as a local of the test body, so the network is destroyed before the
// recorder it calls and the world its overlays live in.
struct NetworkFixture : ::testing::Test {
    engine::testing::HeadlessWorld world;
    Recorder recorder{std::this_thread::get_id()};

    void Connect(AdNetwork& network) {
        // Turned off before Initialize, so that no load starts by itself and adds callbacks a test
        // did not ask for.
        network.SetAutoCache(Interstitial | RewardedVideo, false);
        ASSERT_TRUE(network.Initialize(kKey, Interstitial | RewardedVideo, &recorder));
        network.SetInterstitialCallbacks(&recorder);
        network.SetRewardedVideoCallbacks(&recorder);
        network.SetOverlayTemplate(Interstitial, OverlayTemplate("InterstitialOverlay"));
        network.SetOverlayTemplate(RewardedVideo, OverlayTemplate("RewardedOverlay"));
        // On success the recorder has heard the end of initialisation, so tests can request ads
        // straight away.
        ASSERT_TRUE(StepUntil(world, [&] { return recorder.Count("initialised") == 1; }));
    }
    // Null when no object stands at the path, so tests also use it to ask whether an ad is on
    // screen.
    AdOverlay* Overlay(const char* path) {
        engine::GameObject* go = world.world().FindByPath(path);
        return go ? go->GetComponent<AdOverlay>() : nullptr;
    }
};

TEST(AdNetworkKeyTest, OnlyFortyEightLowerCaseHexCharactersAreAKey) {
    struct Case {
        const char* name;
        std::string key;
        bool valid;
    };
    // Apart from the empty key, each refused key differs from the good one in a single way: letter
    // case, a length of 47 or 49, or one letter beyond f at the right length.
    const Case cases[] = {
        {"the documented form", kKey, true},
        {"upper-case letters", "0123456789ABCDEF0123456789abcdef0123456789abcdef", false},
        {"one character short", std::string(kKey).substr(1), false},
        {"one character long", std::string(kKey) + "0", false},
        {"a letter past f", "0123456789abcdeg0123456789abcdef0123456789abcdef", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AdNetwork::IsValidAppKey(c.key), c.valid);
    }
}

TEST_F(NetworkFixture, AMalformedKeyIsRefusedWithALogLineAndNoAdEverLoads) {
    AdNetwork network(QuickSettings());
    engine::LogCapture log;
    EXPECT_FALSE(network.Initialize("not-a-key", Interstitial | RewardedVideo, &recorder));
    // Exactly one line is expected, so an extra message from the refusal would fail here as well.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("not 48 lower-case hexadecimal"), std::string::npos) << log.Lines()[0];
    network.Cache(Interstitial);
    world.RunFrames(20);
    // A load takes at most 3 ms with these settings, so 20 ms of real time is ample for a wrongly
    // started one to finish and show up in the checks below.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    world.RunFrames(2);
    EXPECT_FALSE(network.initialized());
    EXPECT_FALSE(network.IsLoaded(Interstitial));
    EXPECT_FALSE(network.Show(Interstitial, "Interstitial"));
    // A second initialisation does not get round the refusal.
    EXPECT_FALSE(network.Initialize(kKey, Interstitial, &recorder));
}

// Every case has its own recorder and network, so positions in Order are fixed: 0 is the end of
// initialisation, 1 the answer to the load and 2 the answer to the show.
TEST_F(NetworkFixture, FillModesAndDemandDecideWhatALoadAndAShowReport) {
    struct Case {
        const char* name;
        FillMode mode;
        uint32_t demand;
        const char* afterLoad;
        const char* afterShow;
        const char* afterRewardedLoad;
    };
    // Where the load fails, i.showFailed comes from showing with no ad loaded. In the FailShow
    // case the ad did load and the show itself fails. The last case fills in general but has no
    // demand for interstitials, so only the rewarded video loads.
    const Case cases[] = {
        {"fill", FillMode::Fill, Interstitial | RewardedVideo, "i.loaded", "i.shown", "r.loaded"},
        {"no fill", FillMode::NoFill, Interstitial | RewardedVideo, "i.failedToLoad", "i.showFailed", "r.failedToLoad"},
        {"filled but failing to show", FillMode::FailShow, Interstitial | RewardedVideo, "i.loaded", "i.showFailed",
         "r.loaded"},
        {"buyers for rewarded videos only", FillMode::Fill, RewardedVideo, "i.failedToLoad", "i.showFailed",
         "r.loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder heard(std::this_thread::get_id());
        NetworkSettings settings = QuickSettings(c.mode);
        settings.demand = c.demand;
        AdNetwork network(settings);
        network.SetAutoCache(Interstitial | RewardedVideo, false);
        ASSERT_TRUE(network.Initialize(kKey, Interstitial | RewardedVideo, &heard));
        network.SetInterstitialCallbacks(&heard);
        network.SetRewardedVideoCallbacks(&heard);
        network.SetOverlayTemplate(Interstitial, OverlayTemplate("InterstitialOverlay"));
        ASSERT_TRUE(StepUntil(world, [&] { return heard.Count("initialised") == 1; }));
        // Auto-caching is off: nothing loads until asked.
        EXPECT_FALSE(network.IsLoaded(Interstitial));
        network.Cache(Interstitial);
        ASSERT_TRUE(StepUntil(world, [&] { return heard.Order().size() == 2; }));
        EXPECT_EQ(heard.Order()[1], c.afterLoad);
        // The result is ignored because the cases without a loaded ad go through here too; the
        // callback awaited next tells them apart.
        network.Show(Interstitial, "Interstitial");
        ASSERT_TRUE(StepUntil(world, [&] { return heard.Order().size() == 3; }));
        EXPECT_EQ(heard.Order()[2], c.afterShow);
        // Only a case whose ad was really shown has an overlay. Running 1.1 s passes the 1 s
        // countdown, so Close is accepted and game time runs again before the next case.
        if (AdOverlay* overlay = Overlay("/InterstitialOverlay")) {
            world.RunFor(1.1f);
            overlay->Close();
        }
        world.RunFrames(2);
        network.Cache(RewardedVideo);
        // Waits on the rewarded counts rather than the length of Order, because in the case that
        // showed an ad i.closed joins the list as well.
        ASSERT_TRUE(StepUntil(world, [&] { return heard.Count("r.loaded") + heard.Count("r.failedToLoad") == 1; }));
        EXPECT_EQ(heard.Order().back(), c.afterRewardedLoad);
        EXPECT_EQ(network.IsLoaded(RewardedVideo), std::string(c.afterRewardedLoad) == "r.loaded");
        EXPECT_EQ(heard.onMainThread(), 0) << "callbacks arrive on the network's thread";
    }
}

TEST_F(NetworkFixture, AnInterstitialStopsGameTimeAndClosesOnlyAfterItsCountdown) {
    AdNetwork network(QuickSettings());
    Connect(network);
    network.Cache(Interstitial);
    ASSERT_TRUE(StepUntil(world, [&] { return network.IsLoaded(Interstitial); }));
    ASSERT_TRUE(network.Show(Interstitial, "Interstitial"));
    EXPECT_FALSE(network.IsLoaded(Interstitial)) << "a showing ad cannot be shown twice";
    ASSERT_TRUE(StepUntil(world, [&] { return recorder.Count("i.shown") == 1; }));
    AdOverlay* overlay = Overlay("/InterstitialOverlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // Sampled once the overlay has stopped time, so any later difference would mean that game time
    // moved while the ad was up.
    const float gameTime = engine::Time::time();
    overlay->Close(); // still counting down: ignored
    world.RunFor(0.5f);
    EXPECT_EQ(engine::Time::time(), gameTime);
    EXPECT_NE(Overlay("/InterstitialOverlay"), nullptr);
    // Together with the 0.5 s above this makes 1.1 s, past the 1 s countdown, so the same call
    // that was ignored before now closes the ad.
    world.RunFor(0.6f);
    overlay->Close();
    ASSERT_TRUE(StepUntil(world, [&] { return recorder.Count("i.closed") == 1; }));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Overlay("/InterstitialOverlay"), nullptr);
    EXPECT_FALSE(network.IsLoaded(Interstitial)) << "a shown ad is used up";
}

TEST_F(NetworkFixture, ARewardedVideoReportsFinishedOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* name;
        float watchSeconds;
        std::vector<std::string> heard;
    };
    // The video lasts 2 s: 2.2 s passes its end, 1 s stops halfway, and 0 closes it without
    // running any further frames. A video has no countdown, so Close is accepted at any of these
    // points.
    const Case cases[] = {
        {"watched to the end", 2.2f, {"r.shown", "r.finished", "r.closedFinished"}},
        {"closed after half", 1.0f, {"r.shown", "r.closedEarly"}},
        {"closed at once", 0.0f, {"r.shown", "r.closedEarly"}},
    };
    AdNetwork network(QuickSettings());
    Connect(network);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        network.Cache(RewardedVideo);
        ASSERT_TRUE(StepUntil(world, [&] { return network.IsLoaded(RewardedVideo); }));
        // One network and recorder serve all the cases, so this marks where the callbacks of the
        // current case begin.
        const size_t before = recorder.Order().size();
        ASSERT_TRUE(network.Show(RewardedVideo, "Reward"));
        ASSERT_TRUE(StepUntil(world, [&] { return Overlay("/RewardedOverlay") != nullptr; }));
        if (c.watchSeconds > 0) world.RunFor(c.watchSeconds);
        Overlay("/RewardedOverlay")->Close();
        ASSERT_TRUE(StepUntil(world, [&] {
            const auto order = recorder.Order();
            // Finding the text at position 0 is a prefix test, so it accepts both r.closedFinished
            // and r.closedEarly. Which of the two came is left to the comparison below.
            return order.size() > before && order.back().rfind("r.closed", 0) == 0;
        }));
        const auto order = recorder.Order();
        std::vector<std::string> heard(order.begin() + static_cast<long>(before), order.end());
        // The wait before the show watched IsLoaded, not the callback, so r.loaded may land on
        // either side of the mark. Dropping it keeps the comparison independent of that timing.
        std::erase(heard, "r.loaded");
        EXPECT_EQ(heard, c.heard);
    }
}

TEST_F(NetworkFixture, ALoadedAdExpiresWhenNotShownInTime) {
    NetworkSettings s = QuickSettings();
    s.expiry = std::chrono::milliseconds(5);
    AdNetwork network(s);
    Connect(network);
    network.Cache(RewardedVideo);
    // Waits for the callback instead of for IsLoaded to turn true: the ad stays loaded for only
    // about 5 ms, and a slow frame could miss that.
    ASSERT_TRUE(StepUntil(world, [&] { return recorder.Count("r.expired") == 1; }));
    EXPECT_FALSE(network.IsLoaded(RewardedVideo));
}

// On a frame clock the network's time is the frames' time, and each tick returns with every answer
// due by then given: the same frames give the same answers, however fast they run.
TEST(AdNetworkFrameClockTest, AnswersComeExactlyWhenTheFramesHaveCoveredTheNetworkTime) {
    NetworkSettings s = QuickSettings();
    s.frameClock = true;
    // Equal bounds leave nothing to draw, so the load takes exactly 100 ms and the step at which
    // it ends can be worked out.
    s.minLoadTime = s.maxLoadTime = std::chrono::milliseconds(100);
    Recorder heard(std::this_thread::get_id());
    AdNetwork network(s);
    network.SetAutoCache(Interstitial | RewardedVideo, false);
    network.SetRewardedVideoCallbacks(&heard);
    ASSERT_TRUE(network.Initialize(kKey, RewardedVideo, &heard));
    struct Step {
        float seconds;
        std::vector<std::string> heardSoFar;
    };
    // The steps add up to 0.06, 0.11, 0.16 and 0.22 s. The third stays short of the load's end at
    // 0.21 s and the fourth passes it.
    const Step steps[] = {
        {0.06f, {}},
        {0.05f, {"initialised"}}, // 0.11 s: the handshake's 0.1 s are over
        {0.05f, {"initialised"}}, // the load asked for at 0.11 s ends at 0.21 s
        {0.06f, {"initialised", "r.loaded"}},
    };
    std::this_thread::sleep_for(std::chrono::milliseconds(150)); // real time does not count
    for (const Step& step : steps) {
        SCOPED_TRACE(step.seconds);
        network.Tick(step.seconds);
        // Compared at once, without waiting: Tick returns only after the answers due by then have
        // been delivered.
        EXPECT_EQ(heard.Order(), step.heardSoFar);
        // This holds after the second step and again after the third. The second request changes
        // nothing because a load is already under way, so the end stays at 0.21 s.
        if (heard.Count("initialised") == 1 && heard.Order().size() == 1) network.Cache(RewardedVideo);
    }
    EXPECT_TRUE(network.IsLoaded(RewardedVideo));
}

// A thousand requests with random fills and failures: each request is answered exactly once, every
// answer reaches the main thread through its queue, and nothing races (the tsan preset runs this).
TEST_F(NetworkFixture, AThousandRequestsWithRandomFillsAreEachAnsweredOnce) {
    NetworkSettings s = QuickSettings();
    s.loadFailureRate = 0.3;
    s.showFailureRate = 0.2;
    s.seed = 25;
    s.minLoadTime = std::chrono::milliseconds(0);
    s.maxLoadTime = std::chrono::milliseconds(1);
    // With no countdown an overlay accepts Close as soon as it has begun, so no round has to wait
    // for one.
    s.interstitialCountdownSeconds = 0;

    // The game's way: callbacks hand their work to the main thread.
    struct Forwarder : InterstitialCallbacks, InitializationListener {
        // Atomic because the network's thread raises it directly while the test reads it. The
        // plain counters below are changed only by posted work on the main thread and need no
        // lock.
        std::atomic<int> initialised{0};
        int loads = 0, failures = 0, shown = 0, showFailed = 0, closed = 0; // main thread only
        // The pointer to member selects which counter to raise, so a single function serves all
        // five callbacks that are counted.
        void Post(int Forwarder::*counter) {
            engine::World::PostToMainThread([this, counter] { ++(this->*counter); });
        }
        void OnInitializationFinished(const std::vector<std::string>&) override { ++initialised; }
        void OnInterstitialLoaded(bool) override { Post(&Forwarder::loads); }
        void OnInterstitialFailedToLoad() override { Post(&Forwarder::failures); }
        void OnInterstitialShowFailed() override { Post(&Forwarder::showFailed); }
        void OnInterstitialShown() override { Post(&Forwarder::shown); }
        void OnInterstitialClosed() override { Post(&Forwarder::closed); }
        void OnInterstitialClicked() override {}
        void OnInterstitialExpired() override {}
    } forwarder;
    AdNetwork network(s); // after the forwarder: stops calling it before it goes
    network.SetAutoCache(Interstitial | RewardedVideo, false);
    ASSERT_TRUE(network.Initialize(kKey, Interstitial, &forwarder));
    network.SetInterstitialCallbacks(&forwarder);
    network.SetOverlayTemplate(Interstitial, OverlayTemplate("InterstitialOverlay"));
    ASSERT_TRUE(StepUntil(
        world, [&] { return forwarder.initialised == 1; }, 0.02f));

    // Counted apart because they drift: a failed load is a request without a show, and an ad kept
    // after a failed show gives another show without a new request.
    int requests = 0, shows = 0;
    for (int i = 0; i < 1000; ++i) {
        // An ad that failed to show stays loaded for the next request.
        if (!network.IsLoaded(Interstitial)) {
            ++requests;
            network.Cache(Interstitial);
            ASSERT_TRUE(StepUntil(
                world, [&] { return forwarder.loads + forwarder.failures == requests; }, 0.02f));
            // The load failed, so this round has nothing to show.
            if (!network.IsLoaded(Interstitial)) continue;
        }
        ++shows;
        network.Show(Interstitial, "Interstitial");
        ASSERT_TRUE(StepUntil(
            world,
            [&] {
                // Closing happens inside the condition because the overlay appears only after some
                // frames have run. The round ends with either a close or a failed show.
                if (AdOverlay* overlay = Overlay("/InterstitialOverlay")) overlay->Close();
                return forwarder.closed + forwarder.showFailed == shows;
            },
            0.02f));
    }
    // These three make sure the run met failed loads, filled loads and failed shows, since the
    // balance checks below would prove little without them.
    EXPECT_GT(forwarder.failures, 0);
    EXPECT_GT(forwarder.loads, 0);
    EXPECT_GT(forwarder.showFailed, 0);
    // Each ad that was shown has also been closed, and the network's own count agrees with what
    // reached the main thread.
    EXPECT_EQ(forwarder.shown, forwarder.closed);
    EXPECT_EQ(network.shownCount(), static_cast<uint64_t>(forwarder.shown));
    // Returns only after a callback in progress has finished, so the forwarder hears no
    // interstitial callback from here on.
    network.SetInterstitialCallbacks(nullptr);
}

} // namespace
} // namespace kits::ads
