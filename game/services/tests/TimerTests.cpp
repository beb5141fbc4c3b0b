/*
 * Drives timers through a headless world, one chosen frame length at a time, and compares what
 * they announce with what is expected. Start subscribes a timer to the invoker's OnOneSecondTick;
 * the invoker adds up scaled frame time and raises that event, and the timer answers with a new
 * value or a finish. Listeners write these into a Journal or a local vector, so the order of
 * announcements is checked along with their content. The invoker's listener count shows whether a
 * subscription is left behind.
 */
#include "game/services/Timer.h"
#include "game/services/TimerInvoker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace game;
using engine::testing::HeadlessWorld;

namespace {

// Writes what a timer announces: "2" for a value, "F" for a finish.
struct Journal {
    std::vector<std::string> lines;
    void Attach(Timer& t) {
        t.OnTimerValueChange.Add([this](float v) { lines.push_back(Number(v)); });
        t.OnTimerFinish.Add([this] { lines.push_back("F"); });
    }
    // to_string gives six decimals, so trailing zeros go first and then a bare dot: 1.500000
    // becomes "1.5" and 2.000000 becomes "2". The dot stops the trimming, so 10 keeps its zero.
    static std::string Number(float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    }
    // Hands over the lines and leaves the journal empty, so each check sees only what was
    // announced since the previous one.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
    // "who value", e.g. "first 1".
    static std::string Said(const char* who, float v) {
        std::string s = who;
        s += ' ';
        s += Number(v);
        return s;
    }
};

class TimerTest : public ::testing::Test {
protected:
    // The world is a member and therefore already exists when this body creates the invoker in it.
    TimerTest() { invoker = engine::GameObject::Create("Services")->AddComponent<TimerInvoker>(); }
    // Puts the frame length cap back to 1, because the long-frame test raises it to 10.
    ~TimerTest() override { engine::Time::SetMaximumDeltaTime(1); }
    // One frame of exactly one second: exactly one tick.
    void Tick() { w.Step(1.0f); }

    HeadlessWorld w;
    TimerInvoker* invoker = nullptr;
    Journal journal;
};

struct TickCase {
    const char* name;
    float seconds;
    int starts;
    std::vector<std::vector<std::string>> perTick; // what each tick announces, in order
};

// The finish comes on the tick after the count has reached zero or less, and before that tick's
// value: 3 gives 2, 1, 0, then F and -1. Each Start adds a subscription, and each subscription
// counts and finishes by itself. Started twice, 3 drops by two per tick; on the second tick one
// subscription reaches 0 and the other finishes at -1, and the one still left finishes at -2 on
// the third.
TEST_F(TimerTest, AnnouncesEachTickAndFinishesOncePerSubscription) {
    const std::vector<TickCase> cases = {
        {"three seconds", 3, 1, {{"2"}, {"1"}, {"0"}, {"F", "-1"}, {}}},
        {"one second", 1, 1, {{"0"}, {"F", "-1"}, {}}},
        {"fraction", 2.5f, 1, {{"1.5"}, {"0.5"}, {"-0.5"}, {"F", "-1.5"}, {}}},
        {"started twice counts twice", 3, 2, {{"2", "1"}, {"0", "F", "-1"}, {"F", "-2"}, {}}},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(c.name);
        Timer timer(c.seconds);
        journal.Attach(timer);
        for (int i = 0; i < c.starts; ++i) timer.Start();
        // Start itself announces nothing while time is left.
        EXPECT_TRUE(journal.Take().empty());
        for (size_t tick = 0; tick < c.perTick.size(); ++tick) {
            Tick();
            EXPECT_EQ(journal.Take(), c.perTick[tick]) << "tick " << tick + 1;
        }
        // A finished timer has to give back each of its subscriptions, or the next case would run
        // with stale listeners.
        EXPECT_EQ(invoker->OnOneSecondTick.listenerCount(), 0u);
    }
}

TEST_F(TimerTest, SettingTimeOnIdleOrRunningTimer) {
    Timer timer(0); // no listeners yet: nothing to see
    journal.Attach(timer);
    timer.Start();
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"F"})) << "nothing left: finishes at once";
    EXPECT_EQ(invoker->OnOneSecondTick.listenerCount(), 0u) << "and never subscribes";

    timer.SetTime(5);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"5"}));
    Tick();
    EXPECT_TRUE(journal.Take().empty()) << "SetTime does not start the timer";

    timer.Start();
    Tick();
    // The 4 comes from the tick before; a non-positive time finishes a running timer right here,
    // without waiting for a tick.
    timer.SetTime(-1);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"4", "F", "-1"})) << "finish comes before the value";
    Tick();
    EXPECT_TRUE(journal.Take().empty()) << "a non-positive time drops the subscription";
}

TEST_F(TimerTest, StopKeepsTheRemainingTime) {
    Timer timer(3);
    journal.Attach(timer);
    timer.Stop(); // idle: nothing happens
    EXPECT_TRUE(journal.Take().empty());

    timer.Start();
    Tick();
    timer.Stop();
    // Two seconds pass while stopped, and the later Start goes on from 2 rather than from 3.
    Tick();
    Tick();
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"2"}));
    EXPECT_FLOAT_EQ(timer.RemainingSeconds(), 2);
    timer.Start();
    Tick();
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"1"}));
}

TEST_F(TimerTest, PausedGameStandsStillAndKeepsTheFraction) {
    Timer timer(5);
    journal.Attach(timer);
    timer.Start();
    w.Step(0.75f);
    engine::Time::SetTimeScale(0);
    // At time scale 0 these 300 seconds of frames add nothing, so the 0.75 gathered before the
    // pause stays. The 0.25 after it completes exactly one second and gives one tick.
    w.RunFrames(600, 0.5f);
    EXPECT_TRUE(journal.Take().empty());
    EXPECT_FLOAT_EQ(invoker->oneSecTimer(), 0.75f);
    engine::Time::SetTimeScale(1);
    w.Step(0.25f);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"4"}));
}

TEST_F(TimerTest, LongFrameIsCaughtUpOneTickPerFrame) {
    // Without the higher cap the 3.5 second frame would be cut to 1 and there would be nothing to
    // catch up.
    engine::Time::SetMaximumDeltaTime(10);
    Timer timer(10);
    journal.Attach(timer);
    timer.Start();
    // One tick is raised and 2.5 seconds stay in the invoker. The short frames then leave 1.51 and
    // 0.52 after their ticks, and the last one only brings the rest to 0.53.
    w.Step(3.5f);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"9"}));
    w.Step(0.01f);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"8"}));
    w.Step(0.01f);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"7"}));
    w.Step(0.01f);
    EXPECT_TRUE(journal.Take().empty());
    EXPECT_NEAR(invoker->oneSecTimer(), 0.53f, 1e-4f);
}

// A raise works on the listeners it had when it began. On the first tick second is therefore still
// called after being stopped, while late has to wait for the next one.
TEST_F(TimerTest, ChangesDuringATickRaiseApplyFromTheNextTick) {
    Timer first(2), second(2), late(2);
    std::vector<std::string> seen;
    first.OnTimerValueChange.Add([&](float v) {
        seen.push_back(Journal::Said("first", v));
        second.Stop(); // still in this raise's list
        late.Start();  // not in this raise's list
    });
    second.OnTimerValueChange.Add([&](float v) { seen.push_back(Journal::Said("second", v)); });
    late.OnTimerValueChange.Add([&](float v) { seen.push_back(Journal::Said("late", v)); });
    first.Start();
    second.Start();
    Tick();
    EXPECT_EQ(seen, (std::vector<std::string>{"first 1", "second 1"}));
    seen.clear();
    // The listener starts late once more here; that extra subscription is again too new for this
    // raise, so late is heard just once.
    Tick();
    EXPECT_EQ(seen, (std::vector<std::string>{"first 0", "late 1"}));
}

TEST_F(TimerTest, TimerDestroyedByAListenerIsSkippedSafely) {
    auto own = std::make_unique<Timer>(1);
    auto other = std::make_unique<Timer>(1);
    std::vector<std::string> seen;
    own->OnTimerFinish.Add([&] {
        seen.push_back("own finish");
        own.reset();   // the owner drops the timer from inside its own finish
        other.reset(); // and another one that is still due in this raise
    });
    other->OnTimerValueChange.Add([&](float v) { seen.push_back(Journal::Said("other", v)); });
    own->Start();
    other->Start();
    Tick();
    // The first tick only brings both timers to 0. Nothing listens to own's value, so other's is
    // the single entry.
    EXPECT_EQ(seen, (std::vector<std::string>{"other 0"}));
    Tick();
    // Had other still been called after its destruction, an "other -1" would follow the finish.
    EXPECT_EQ(seen, (std::vector<std::string>{"other 0", "own finish"}));
    EXPECT_EQ(invoker->OnOneSecondTick.listenerCount(), 0u);
    Tick();
    EXPECT_EQ(seen.size(), 2u);
}

// Leaving the block destroys a timer that is still running, and its destructor has to end the
// subscription.
TEST_F(TimerTest, DroppedTimerStopsTicking) {
    int values = 0;
    {
        Timer timer(5);
        timer.OnTimerValueChange.Add([&](float) { ++values; });
        timer.Start();
        Tick();
    }
    Tick();
    EXPECT_EQ(values, 1);
    EXPECT_EQ(invoker->OnOneSecondTick.listenerCount(), 0u);
}

TEST_F(TimerTest, FirstLiveInvokerIsTheInstanceAndSurvivesSceneLoads) {
    EXPECT_EQ(TimerInvoker::Instance(), invoker);
    EXPECT_EQ(invoker->gameObject()->scene(), w.scenes().dontDestroyOnLoadScene());

    // A later invoker neither replaces the first nor moves to the scene that survives loads.
    auto* second = engine::GameObject::Create("Menu copy")->AddComponent<TimerInvoker>();
    EXPECT_EQ(TimerInvoker::Instance(), invoker);
    EXPECT_NE(second->gameObject()->scene(), w.scenes().dontDestroyOnLoadScene());

    engine::Destroy(invoker->gameObject());
    // The second invoker is still alive but is not promoted; only one created after the first is
    // gone takes the place.
    EXPECT_EQ(TimerInvoker::Instance(), nullptr) << "a destroyed invoker counts as absent at once";
    auto* third = engine::GameObject::Create("Next menu")->AddComponent<TimerInvoker>();
    EXPECT_EQ(TimerInvoker::Instance(), third);
}

TEST_F(TimerTest, StartWithoutInvokerIsRefusedWithALogLine) {
    engine::Destroy(invoker->gameObject());
    // Lets a frame pass after the Destroy, and the log capture opens before Start so that it holds
    // the refusal.
    w.Step();
    engine::LogCapture log;
    Timer timer(3);
    journal.Attach(timer);
    timer.Start();
    Tick();
    EXPECT_TRUE(journal.Take().empty());
    EXPECT_TRUE(log.Contains("TimerInvoker"));
}

} // namespace
