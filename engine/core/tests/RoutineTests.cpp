/*
 * Covers coroutines started on a component: when a wait resumes and what ends a routine early.
 * Host offers small routines that write to its log; a test starts one, steps frames and reads the
 * log. StartCoroutine runs the body at once up to its first wait, so "begin" or "inner" is logged
 * before a frame has run. Several tests also check routineCount(), to see that a finished or
 * stopped routine is released.
 */
#include "engine/core/Time.h"
#include "engine/core/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::testing;

namespace {

struct Host : Component {
    std::vector<std::string> log;
    Routine Blink(float seconds) {
        log.push_back("begin");
        co_await WaitForSeconds(seconds);
        std::string line = "after ";
        line += std::to_string(Time::frameCount());
        log.push_back(std::move(line));
    }
    Routine Realtime(float seconds) {
        co_await WaitForSecondsRealtime(seconds);
        log.push_back("real");
    }
    Routine Inner() {
        log.push_back("inner");
        co_await NextFrame{};
        log.push_back("inner done");
    }
    Routine Outer() {
        // Awaiting a routine starts it right away and continues here only when it has ended.
        co_await Inner();
        log.push_back("outer done");
    }
    Routine Forever() {
        for (;;) {
            co_await NextFrame{};
            log.push_back("tick");
        }
    }
    // Writes to a log outside the object, which is gone after the frame.
    Routine DestroySelf(std::vector<std::string>& out) {
        co_await NextFrame{};
        // Destruction is deferred, so the body runs on to its next wait; it is never resumed from
        // there. The out vector is held by reference and must outlive the routine.
        Destroy(gameObject());
        out.push_back("still running this step");
        co_await NextFrame{};
        out.push_back("never");
    }
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    Host* host = nullptr;
    // SetUp runs after the members are constructed, so the world exists by now. An initializer on
    // host could not do this, as host is declared before w.
    void SetUp() override { host = GameObject::Create("Host")->AddComponent<Host>(); }
    HeadlessWorld w;
};

TEST_F(RoutineTest, GameTimeWaitEndsWhenTheTimeHasPassed) {
    host->StartCoroutine(host->Blink(0.1f));
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin"}));
    // The wait begins before frame 1, and 6 × 1/60 s makes 0.1 s, so it ends in frame 6.
    w.RunFrames(6, 1 / 60.f); // 0.1 s
    EXPECT_EQ(host->log.size(), 2u);
    EXPECT_EQ(host->log.back(), "after 6");
}

TEST_F(RoutineTest, TimeScaleZeroHoldsGameTimeWaitsButNotRealTime) {
    host->StartCoroutine(host->Blink(0.5f));
    host->StartCoroutine(host->Realtime(0.5f));
    Time::SetTimeScale(0);
    // Two seconds of frames are more than the 0.5 s real-time wait needs, while game time stands
    // still and Blink stays suspended.
    w.RunFor(2.0f);
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin", "real"}));
    Time::SetTimeScale(1);
    w.RunFor(0.5f);
    EXPECT_EQ(host->log.size(), 3u);
}

TEST_F(RoutineTest, DeactivationEndsTheRoutineButDisablingDoesNot) {
    host->StartCoroutine(host->Forever());
    w.Step();
    host->SetEnabled(false);
    w.Step();
    // One tick from before disabling and one after it: a disabled component's routine goes on.
    EXPECT_EQ(host->log.size(), 2u);
    host->gameObject()->SetActive(false);
    // No frame is stepped here: deactivation has to drop the routine at once.
    EXPECT_EQ(w.world().routineCount(), 0u);
    host->gameObject()->SetActive(true);
    w.RunFrames(3);
    // Reactivating does not bring the routine back, so three more frames add no tick.
    EXPECT_EQ(host->log.size(), 2u);
}

TEST_F(RoutineTest, WaitUntilResumesOnTheFrameThePredicateHolds) {
    bool open = false;
    int resumedAt = -1;
    struct Waiter : Component {
        Routine Wait(bool& flag, int& at) {
            co_await WaitUntil([&] { return flag; });
            at = static_cast<int>(Time::frameCount());
        }
    };
    auto* waiter = host->gameObject()->AddComponent<Waiter>();
    waiter->StartCoroutine(waiter->Wait(open, resumedAt));
    w.RunFrames(3);
    EXPECT_EQ(resumedAt, -1);
    open = true;
    w.Step();
    // Frames 1 to 3 see the flag closed; frame 4 is the first to see it open.
    EXPECT_EQ(resumedAt, 4);
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndFirst) {
    host->StartCoroutine(host->Outer());
    EXPECT_EQ(host->log, (std::vector<std::string>{"inner"}));
    w.Step();
    // One frame is enough for both: the outer routine goes on in the same step in which the inner
    // one ends.
    EXPECT_EQ(host->log, (std::vector<std::string>{"inner", "inner done", "outer done"}));
    EXPECT_EQ(w.world().routineCount(), 0u);
}

TEST_F(RoutineTest, StopCoroutineAndDestroyFromInside) {
    Coroutine c = host->StartCoroutine(host->Forever());
    w.Step();
    host->StopCoroutine(c);
    w.RunFrames(2);
    // The single tick comes from the step before StopCoroutine.
    EXPECT_EQ(host->log.size(), 1u);

    std::vector<std::string> out;
    host->StartCoroutine(host->DestroySelf(out));
    w.RunFrames(3);
    EXPECT_EQ(out, (std::vector<std::string>{"still running this step"}));
    EXPECT_EQ(w.world().routineCount(), 0u);
}

TEST_F(RoutineTest, FailingRoutineEndsWithALogLine) {
    LogCapture capture;
    host->StartCoroutine(host->Throws());
    // The exception is thrown while a frame resumes the routine; it must end as a log line and not
    // leave RunFrames.
    w.RunFrames(2);
    EXPECT_TRUE(capture.Contains("boom"));
    EXPECT_EQ(w.world().routineCount(), 0u);
}

TEST_F(RoutineTest, RoutineOnInactiveObjectIsRefused) {
    LogCapture capture;
    host->gameObject()->SetActive(false);
    EXPECT_FALSE(host->StartCoroutine(host->Forever()));
    EXPECT_TRUE(capture.Contains("cannot start"));
}

} // namespace
