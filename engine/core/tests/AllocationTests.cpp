/*
 * Checks that work which has reached a steady state makes no call to operator new. Each test first
 * repeats its work until lists and buffers have grown to their working size, then opens an
 * allocation scope, repeats the same work many times and expects a count of zero. Further checks
 * on wakes, pings and ticks show that the work really took place. The events are static and
 * outlive a test's world, so the tests clear them before leaving.
 */
#include "engine/core/Event.h"
#include "engine/core/Time.h"
#include "engine/core/testing/AllocationCounter.h"
#include "engine/core/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::testing;

namespace {

struct Ticker : Component {
    static inline Event<float> Tick;
    float total = 0;
    void Update() override { Tick.Invoke(Time::deltaTime()); }
};

struct Hearer : Component {
    float heard = 0;
    void Start() override { Ticker::Tick.Add(this, &Hearer::OnTick); }
    void OnTick(float dt) { heard += dt; }
};

struct Waiter : Component {
    int wakes = 0;
    void Start() override { StartCoroutine(Loop()); }
    Routine Loop() {
        for (;;) {
            co_await WaitForSeconds(0.25f);
            ++wakes;
            co_await NextFrame{};
            co_await WaitUntil([this] { return wakes > 0; });
        }
    }
};

TEST(AllocationTest, SteadyStateFramesAllocateNothing) {
    HeadlessWorld w;
    Ticker::Tick.Clear();
    for (int i = 0; i < 1000; ++i) {
        GameObject* go = GameObject::Create("Updater");
        // Ten tickers each raise the shared event once a frame to 1000 hearers, so a running frame
        // makes 10,000 listener calls.
        if (i < 10) go->AddComponent<Ticker>();
        go->AddComponent<Hearer>();
    }
    std::vector<Waiter*> waiters;
    for (int i = 0; i < 100; ++i) waiters.push_back(GameObject::Create("Waiter")->AddComponent<Waiter>());
    w.RunFrames(30); // every Start has run, lists have their capacity

    AllocationScope scope;
    w.RunFrames(600);
    EXPECT_EQ(scope.count(), 0u);
    // Guards against a zero count from idle coroutines. A wait of 0.25 s is about 15 frames and
    // the two awaits after it add little, so 630 frames leave room for more than 30 wakes.
    EXPECT_GT(waiters.front()->wakes, 30);
    Ticker::Tick.Clear();
}

// A pooled marker: listens while it is handed out. Its OnPing may send it back to the pool, or hand
// the whole pool out again, from inside the raise.
struct Marker : Component {
    static inline Event<int> Ping;
    static inline Event<float> Tick;
    static inline std::vector<Marker*>* pool = nullptr;
    int heard = 0;
    int ticks = 0;
    bool returnOnPing = false;
    bool refillOnPing = false;
    void OnEnable() override {
        Ping.Add(this, &Marker::OnPing);
        // A lambda has no method pointer to hand to Remove, so it is tied to this marker as its
        // owner and OnDisable drops it with RemoveAll.
        Tick.Add(this, [this](float) { ++ticks; });
    }
    void OnDisable() override {
        Ping.Remove(this, &Marker::OnPing);
        Tick.RemoveAll(this);
    }
    void OnPing(int v) {
        heard += v;
        if (returnOnPing) gameObject()->SetActive(false);
        if (refillOnPing)
            for (Marker* m : *pool) m->gameObject()->SetActive(true);
    }
};

TEST(AllocationTest, PooledListenersSubscribeAndLeaveWithoutAllocating) {
    HeadlessWorld w;
    std::vector<Marker*> markers;
    Marker::pool = &markers;
    for (int i = 0; i < 32; ++i) markers.push_back(GameObject::Create("Marker")->AddComponent<Marker>());
    Marker* refiller = GameObject::Create("Spawner")->AddComponent<Marker>(); // stays handed out
    auto cycle = [&] {
        for (Marker* m : markers) m->gameObject()->SetActive(false);
        Marker::Ping.Invoke(1);
        Marker::Tick.Invoke(0.1f);
        for (Marker* m : markers) m->gameObject()->SetActive(true);
        Marker::Ping.Invoke(1);
        Marker::Tick.Invoke(0.1f);
        // Leaving, then subscribing again, from inside a raise.
        for (Marker* m : markers) m->returnOnPing = true;
        Marker::Ping.Invoke(1);
        for (Marker* m : markers) m->returnOnPing = false;
        refiller->refillOnPing = true;
        Marker::Ping.Invoke(1);
        refiller->refillOnPing = false;
        w.Step();
    };
    for (int i = 0; i < 10; ++i) cycle(); // the lists reach their capacity

    AllocationScope scope;
    for (int i = 0; i < 1000; ++i) cycle();
    EXPECT_EQ(scope.count(), 0u);
    // A cycle gives a marker two pings: one after it is switched on, one in the raise that sends
    // it back. It is inactive for the first raise, and in the last one it subscribes too late to
    // be called. With 10 warm-up and 1000 counted cycles that makes 2020, and one tick a cycle
    // makes 1010.
    EXPECT_EQ(markers.front()->heard, 2 * 1010);
    EXPECT_EQ(markers.front()->ticks, 1010);
    EXPECT_TRUE(markers.back()->gameObject()->activeInHierarchy());
    Marker::Ping.Clear();
    Marker::Tick.Clear();
    Marker::pool = nullptr;
}

} // namespace
