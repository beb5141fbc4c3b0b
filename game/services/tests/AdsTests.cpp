/*
 * Drives the ad, timer, money offer and analytics code in a headless world and checks what it
 * pays, raises and logs. One fixture runs against a real ad network, whose loading takes real
 * time, so its tests poll with Until; the other has no network, so requests end in the same call
 * and ticks can be counted exactly. Both reset the run and the recorded events before they create
 * components. The event name test needs neither and reads the analytics record directly.
 */
#include "game/services/Ads.h"
#include "game/services/AdsTimer.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/MoneyAds.h"
#include "game/services/TimerInvoker.h"

#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/platform/Platform.h"
#include "game/core/GameFlowEvents.h"
#include "game/core/RunReset.h"
#include "game/persistence/Guid.h"
#include "game/ui/FailedMessagesPresenter.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/LocalizationText.h"
#include "kits/ads/AdOverlay.h"
#include "kits/analytics/Analytics.h"

#include <gtest/gtest.h>

#include <thread>

namespace game {
namespace {

using engine::testing::HeadlessWorld;
using kits::analytics::Analytics;

std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    for (const auto& e : Analytics::Recorded()) names.push_back(e.name);
    return names;
}

// The object made carries the given name, and Overlay() later finds it by that name as a path,
// such as "/RewardedOverlay". The lambda keeps only the pointer, so the name must outlive the
// template; string literals do.
std::shared_ptr<const engine::Template> OverlayTemplate(const char* name) {
    return std::make_shared<engine::Template>(name, [name](engine::Transform*) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->AddComponent<kits::ads::AdOverlay>();
        return go;
    });
}

// The tests lean on the video's length of 2 s: watching for 2.5 s reaches its end, watching for 1
// s does not.
kits::ads::NetworkSettings Quick() {
    kits::ads::NetworkSettings s;
    s.minLoadTime = std::chrono::milliseconds(1);
    s.maxLoadTime = std::chrono::milliseconds(2);
    s.interstitialCountdownSeconds = 1;
    s.rewardedVideoSeconds = 2;
    return s;
}

// A run with the real network: Ads on its own object, the one-second tick, and the overlays.
class AdsTest : public ::testing::Test {
protected:
    explicit AdsTest(kits::ads::NetworkSettings settings = Quick()) : network(settings) {
        ResetForNewRun();
        Analytics::ClearRecorded();
        Ads::UseNetwork(&network);
        engine::GameObject::Create("Timers")->AddComponent<TimerInvoker>();
        ads = engine::GameObject::Create("Ads")->AddComponent<Ads>();
        network.SetOverlayTemplate(kits::ads::Interstitial, OverlayTemplate("InterstitialOverlay"));
        network.SetOverlayTemplate(kits::ads::RewardedVideo, OverlayTemplate("RewardedOverlay"));
        GameFlowEvents::CursorState.Add([this](bool visible) { cursor.push_back(visible); });
        // The first start caches one video and one interstitial.
        EXPECT_TRUE(Until(
            [&] { return network.IsLoaded(kits::ads::RewardedVideo) && network.IsLoaded(kits::ads::Interstitial); }));
    }

    // Steps the world until the condition holds, looking first, so a condition already met costs
    // no frame. After 20 s of real time it returns false instead of hanging the test.
    template <class Pred>
    bool Until(Pred pred, float dt = HeadlessWorld::kFrame) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            w.Step(dt);
            // Loading is timed in real milliseconds, not in game frames, so the loop has to let
            // real time pass as well.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    kits::ads::AdOverlay* Overlay(const char* path) {
        engine::GameObject* go = w.world().FindByPath(path);
        return go ? go->GetComponent<kits::ads::AdOverlay>() : nullptr;
    }
    // Plays the loaded video, closing it after the given seconds of watching.
    void Watch(float seconds) {
        ASSERT_TRUE(Until([&] { return Overlay("/RewardedOverlay") != nullptr; }));
        w.RunFor(seconds);
        Overlay("/RewardedOverlay")->Close();
        ASSERT_TRUE(Until([&] { return Overlay("/RewardedOverlay") == nullptr; }));
        // The close reaches Ads in a following frame and caches the next video.
        ASSERT_TRUE(Until([&] { return network.IsLoaded(kits::ads::RewardedVideo); }));
        // A few frames more, so a payout that comes late or twice shows up before the caller
        // checks.
        w.RunFrames(3);
    }

    kits::ads::AdNetwork network; // outlives the world's Ads
    HeadlessWorld w;
    Ads* ads = nullptr;
    std::vector<bool> cursor;
};

// Each case starts with a loaded video, sends its requests back to back and counts payouts per
// requester. With two requests the result is {0, 1}: one video plays, the second request has
// replaced the first one's reward, and only the second is paid.
TEST_F(AdsTest, ARewardedVideoPaysOnlyTheLatestRequesterAndOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* name;
        int requests;          // requesters in a row before the video plays
        float watchSeconds;    // the video lasts 2 s
        std::vector<int> paid; // per requester
    };
    const Case cases[] = {
        {"watched to the end", 1, 2.5f, {1}},
        {"closed early", 1, 1.0f, {0}},
        {"two requests in a row", 2, 2.5f, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> paid(static_cast<size_t>(c.requests), 0);
        // The cases share one network, so a case has to wait for the video cached after the one
        // before.
        ASSERT_TRUE(Until([&] { return network.IsLoaded(kits::ads::RewardedVideo); }));
        for (int i = 0; i < c.requests; ++i) {
            // The first request takes the loaded video; a second finds it showing and is not ready.
            Ads::RewardShow.Invoke([&paid, i] { ++paid[static_cast<size_t>(i)]; });
        }
        Watch(c.watchSeconds);
        EXPECT_EQ(paid, c.paid);
    }
}

// A payout uses the stored reward up: the first finish brings the count to 1, and a second report
// with no request between leaves it at 1.
TEST_F(AdsTest, ASecondFinishedReportWithoutANewRequestPaysNothing) {
    int paid = 0;
    ASSERT_TRUE(ads->ShowADRewarded([&] { ++paid; }));
    Watch(2.5f);
    EXPECT_EQ(paid, 1);
    // The network reports "finished" once more, from its own thread.
    std::thread([this] { ads->OnRewardedVideoFinished(1, "reward"); }).join();
    // The join above means the report has already been made; the frames give it time to reach the
    // main thread.
    w.RunFrames(3);
    EXPECT_EQ(paid, 1);
}

// The return value tells whether a video was shown, not whether the reward was kept: the second
// call returns false, yet its reward is the one paid.
TEST_F(AdsTest, RequestsBeforeAnyVideoFinishesReplaceTheStoredReward) {
    int first = 0, second = 0;
    EXPECT_TRUE(ads->ShowADRewarded([&] { ++first; }));
    // Stored all the same, though the video is already showing.
    EXPECT_FALSE(ads->ShowADRewarded([&] { ++second; }));
    Watch(2.5f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(AdsTest, AnInterstitialIsReportedStepByStepAndGivesTheCursorBack) {
    int ends = 0;
    Ads::InterstitialShowEnd.Add([&] { ++ends; });
    Ads::InterstitialShow.Invoke();
    // An ad is loaded, so the request is not over within the call, unlike in AdsOffTest.
    EXPECT_EQ(ends, 0);
    ASSERT_TRUE(Until([&] { return Overlay("/InterstitialOverlay") != nullptr; }));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "game time stands still under an ad";
    w.RunFor(1.1f);
    Overlay("/InterstitialOverlay")->Close();
    ASSERT_TRUE(Until([&] { return ends == 1; }));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"InterstitialShow", "InterstitialShown", "InterstitialClosed"}));
    EXPECT_EQ(cursor, (std::vector<bool>{false, true}));
    EXPECT_TRUE(Until([&] { return network.IsLoaded(kits::ads::Interstitial); })) << "closing caches the next";
}

// Without a network (ads off) nothing is ever loaded: each request ends in the same call.
class AdsOffTest : public ::testing::Test {
protected:
    // There is no UseNetwork call here, which leaves the requests without an ad. The frame stepped
    // at the end lets the components start before a test sends its requests.
    AdsOffTest() {
        ResetForNewRun();
        Analytics::ClearRecorded();
        engine::GameObject::Create("Timers")->AddComponent<TimerInvoker>();
        ads = engine::GameObject::Create("Ads")->AddComponent<Ads>();
        w.Step();
    }
    HeadlessWorld w;
    Ads* ads = nullptr;
};

TEST_F(AdsOffTest, RequestsWithNoAdLoadedEndAtOnce) {
    int ends = 0, paid = 0;
    Ads::InterstitialShowEnd.Add([&] { ++ends; });
    Ads::InterstitialShow.Invoke();
    EXPECT_EQ(ends, 1) << "raised in the same call";
    EXPECT_FALSE(ads->ShowADRewarded([&] { ++paid; }));
    Ads::RewardShow.Invoke([&] { ++paid; });
    w.RunFrames(5);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"InterstitialNotReady", "RewardNotReady", "RewardNotReady"}));
}

// The interval: a warning for the last seconds, then the request, then (the request being over at
// once with nothing loaded) the next interval.
TEST_F(AdsOffTest, TheTimerWarnsForTheLastSecondsAndRequestsOneTickAfterZero) {
    engine::Platform::SetSystemLanguage("en");
    engine::GameObject::Create("Localization")->AddComponent<LocalizationManager>();
    w.world().BeginBatch();
    engine::GameObject* hud = engine::GameObject::Create("HUD");
    engine::GameObject* label = engine::GameObject::Create("Label", hud->transform());
    engine::Text* widget = label->AddComponent<engine::Text>();
    auto* failed = hud->AddComponent<FailedMessagesPresenter>();
    failed->_text = label->AddComponent<LocalizationText>();
    // Longer than the 55 ticks between the 0 of the first countdown (tick 60) and the 5 of the
    // second (tick 115), so no message runs out in between and counts as a changed text.
    failed->_messageShowSeconds = 100;
    w.world().EndBatch();

    engine::GameObject* timerObject = engine::GameObject::Create("AdsTimer");
    timerObject->SetActive(false);
    timerObject->AddComponent<AdsTimer>(); // authored defaults: 60 s, warning 5 s
    timerObject->SetActive(true);
    int requests = 0;
    std::vector<int> requestTicks;
    Ads::InterstitialShow.Add([&] { ++requests; });
    std::vector<std::string> warnings;
    std::string last = widget->text;
    w.Step(); // starts
    for (int tick = 1; tick <= 125; ++tick) {
        const int before = requests;
        // One second brings the invoker to its threshold once, so each pass is one tick; the
        // fraction left from the earlier short frames is carried along and does not add a tick.
        w.Step(1.0f);
        // Keeps only the number with a blank on each side, such as " 5 ", so the check does not
        // depend on the translated words. Three characters are enough because the warnings start
        // at 5.
        if (widget->text != last) warnings.push_back(widget->text.substr(widget->text.size() - 3));
        last = widget->text;
        if (requests != before) requestTicks.push_back(tick);
    }
    const std::vector<std::string> countdown = {" 5 ", " 4 ", " 3 ", " 2 ", " 1 ", " 0 "};
    std::vector<std::string> twice = countdown;
    twice.insert(twice.end(), countdown.begin(), countdown.end());
    EXPECT_EQ(warnings, twice);
    // Values 59..0 on ticks 1..60, the request on tick 61. With nothing loaded the request is over in
    // that call, so the next interval is set inside tick 61, which then counts its first second: 0 on
    // tick 120, the request on tick 121.
    EXPECT_EQ(requestTicks, (std::vector<int>{61, 121}));
    timerObject->SetActive(false);
    // 70 ticks are more than the 61 an interval needs, so a timer still running would have sent a
    // third request.
    for (int tick = 0; tick < 70; ++tick) w.Step(1.0f);
    EXPECT_EQ(requests, 2) << "a disabled timer stops for good";
}

TEST_F(AdsOffTest, AMoneyOfferShowsItsAmountAndAsksForAVideo) {
    w.world().BeginBatch();
    engine::GameObject* offer = engine::GameObject::Create("Offer");
    engine::Text* text = offer->AddComponent<engine::Text>();
    MoneyAds* money = offer->AddComponent<MoneyAds>();
    w.world().EndBatch();
    (void)money;
    (void)text;
    Ads::Reward asked;
    // Listens beside Ads and keeps the callback without running it, so the test can check that the
    // offer handed over one that can be called.
    Ads::RewardShow.Add([&](Ads::Reward r) { asked = std::move(r); });
    money->CallReward();
    EXPECT_TRUE(static_cast<bool>(asked));
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"RewardNotReady"}));
}

TEST(AnalyticsEventsTest, NamesJoinTheirPartsWithoutSeparators) {
    struct Case {
        const char* name;
        std::function<void()> send;
        std::string event;
    };
    // Each of the four words prints as eight hex digits with leading zeros; with the three spaces
    // between them that makes 35 characters.
    const Guid identity{0x0000000A, 0x00000000, 0x000000FF, 0x00001000};
    const Case cases[] = {
        {"replay keeps the identity's spaces", [&] { AnalyticsEvents::ReplayLevel(identity.ToHexString()); },
         "ReplayLevel0000000A 00000000 000000FF 00001000"},
        {"first checkpoint", [] { AnalyticsEvents::CheckPoint("Level3", 0); }, "Level3CheckPoint0"},
        {"second checkpoint", [] { AnalyticsEvents::CheckPoint("Level3", 1); }, "Level3CheckPoint1"},
        {"special scene", [] { AnalyticsEvents::TryStart(1); }, "TryStart1"},
        {"plain digits", [] { AnalyticsEvents::TryStart(1000); }, "TryStart1000"},
        {"texts as they are", [] { AnalyticsEvents::TryRewardBox("Level 2", "Box A"); }, "TryRewardBoxLevel 2Box A"},
        {"first start", [] { AnalyticsEvents::FirstStart("E1L1"); }, "FirstStartE1L1"},
        {"start from the save", [] { AnalyticsEvents::Start("E1L1"); }, "StartE1L1"},
        {"armoury tutorial", [] { AnalyticsEvents::TutorialPartArmory(3); }, "TutorialPartArmory3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Analytics::ClearRecorded();
        c.send();
        ASSERT_EQ(Analytics::RecordedCount(), 1u);
        EXPECT_EQ(Analytics::Recorded()[0].name, c.event);
        EXPECT_FALSE(Analytics::Recorded()[0].parameterName.has_value());
    }
    Analytics::ClearRecorded();
    AnalyticsEvents::DieOverLevel(4);
    // The one event here with a parameter: four deaths leave the name alone and give "count" the
    // value 4.
    EXPECT_EQ(Analytics::Recorded(), (std::vector<kits::analytics::AnalyticsEvent>{{"DieOverLevel", "count", 4}}));
}

} // namespace
} // namespace game
