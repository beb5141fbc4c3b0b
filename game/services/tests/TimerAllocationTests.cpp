/*
 * Checks that 50 running countdowns allocate nothing while the invoker ticks them and calls their
 * listeners.
 */
#include "game/services/Timer.h"
#include "game/services/TimerInvoker.h"

#include "engine/core/GameObject.h"
#include "engine/core/testing/AllocationCounter.h"
#include "engine/core/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace game;

namespace {

TEST(TimerAllocationTest, RunningCountdownsAllocateNothingPerTick) {
    engine::testing::HeadlessWorld w;
    engine::GameObject::Create("Services")->AddComponent<TimerInvoker>();
    std::vector<std::unique_ptr<Timer>> timers;
    float sum = 0;
    for (int i = 0; i < 50; ++i) {
        timers.push_back(std::make_unique<Timer>(100.0f + static_cast<float>(i)));
        timers.back()->OnTimerValueChange.Add([&sum](float v) { sum += v; });
        timers.back()->Start();
    }
    w.RunFrames(10);

    // Opened only after ten frames have run, so allocations made during setup are not counted.
    engine::testing::AllocationScope scope;
    w.RunFor(30); // 60 frames a second, one tick each second
    EXPECT_EQ(scope.count(), 0u);
    // The first timer starts at 100 and loses about 30, give or take one tick.
    EXPECT_NEAR(timers.front()->RemainingSeconds(), 70, 1);
    EXPECT_GT(sum, 0);
}

} // namespace
