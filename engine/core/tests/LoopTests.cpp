/*
 * Checks how the main loop spends frame time: the number of fixed steps in a run, what a zero time
 * scale stops, when posted work runs, and how pausing and a throwing component are handled.
 * Counter components tally their own callbacks, and the tests drive a headless world by frames or
 * seconds and compare the tallies.
 */
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <thread>

using namespace engine;
using namespace engine::testing;

namespace {

struct Counter : Component {
    int fixed = 0, updates = 0, late = 0;
    std::vector<bool> pauses;
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++updates; }
    void LateUpdate() override { ++late; }
    void OnApplicationPause(bool p) override { pauses.push_back(p); }
};

struct FixedCase {
    float seconds;
    float dt;
    int fixedSteps;
};

class FixedStepTest : public ::testing::TestWithParam<FixedCase> {
protected:
    HeadlessWorld w;
};

TEST_P(FixedStepTest, StepsFollowGameTime) {
    auto* c = GameObject::Create("C")->AddComponent<Counter>();
    w.RunFor(GetParam().seconds, GetParam().dt);
    // The cases imply a fixed step of 0.02 s: 1 s gives 50 steps at either frame rate, a single
    // 0.5 s frame catches up with 25, and 0.01 s is too short for one.
    EXPECT_EQ(c->fixed, GetParam().fixedSteps);
}

INSTANTIATE_TEST_SUITE_P(Frames, FixedStepTest,
                         ::testing::Values(FixedCase{1.0f, 1 / 60.f, 50}, FixedCase{0.5f, 0.5f, 25},
                                           FixedCase{1.0f, 1 / 30.f, 50}, FixedCase{0.01f, 0.01f, 0}));

TEST(LoopTest, TimeScaleZeroStopsGameTimeAndFixedStepsButNotUpdates) {
    HeadlessWorld w;
    auto* c = GameObject::Create("C")->AddComponent<Counter>();
    Time::SetTimeScale(0);
    w.RunFrames(10);
    EXPECT_EQ(c->fixed, 0);
    EXPECT_EQ(c->updates, 10);
    EXPECT_EQ(c->late, 10);
    EXPECT_EQ(Time::time(), 0.0f);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    // The unscaled clock keeps running: ten frames of 1/60 s each.
    EXPECT_NEAR(Time::unscaledTime(), 10 / 60.f, 1e-5);
}

TEST(LoopTest, PostedWorkRunsOnTheMainThreadInALaterFrameInOrder) {
    HeadlessWorld w;
    std::vector<int> order;
    const auto mainThread = std::this_thread::get_id();
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            w.world().Post([&, i] {
                EXPECT_EQ(std::this_thread::get_id(), mainThread);
                order.push_back(i);
            });
    });
    // After the join all three posts are queued, so the empty order shows that posting does not
    // run the work itself.
    worker.join();
    EXPECT_TRUE(order.empty());
    w.Step();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST(LoopTest, ApplicationPauseReachesActiveComponents) {
    HeadlessWorld w;
    auto* on = GameObject::Create("On")->AddComponent<Counter>();
    GameObject* off = GameObject::Create("Off");
    auto* sleeping = off->AddComponent<Counter>();
    off->SetActive(false);
    w.Step();
    w.world().SendApplicationPause(true);
    w.world().SendApplicationPause(false);
    EXPECT_EQ(on->pauses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(sleeping->pauses.empty());
    // The last message sent was false, so the application-wide flag has to be back too.
    EXPECT_FALSE(Application::isPaused());
}

TEST(LoopTest, FailingUpdateIsLoggedAndTheFrameGoesOn) {
    HeadlessWorld w;
    struct Faulty : Component {
        void Update() override { throw std::runtime_error("bad frame"); }
    };
    LogCapture capture;
    // Created before the counter, so an exception that escaped the update pass would cost the
    // counter its update.
    GameObject::Create("F")->AddComponent<Faulty>();
    auto* c = GameObject::Create("C")->AddComponent<Counter>();
    w.Step();
    EXPECT_TRUE(capture.Contains("bad frame"));
    EXPECT_EQ(c->updates, 1);
}

} // namespace
