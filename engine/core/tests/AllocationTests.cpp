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
        if (i < 10) go->AddComponent<Ticker>();
        go->AddComponent<Hearer>();
    }
    std::vector<Waiter*> waiters;
    for (int i = 0; i < 100; ++i) waiters.push_back(GameObject::Create("Waiter")->AddComponent<Waiter>());
    w.RunFrames(30);  // every Start has run, lists have their capacity

    AllocationScope scope;
    w.RunFrames(600);
    EXPECT_EQ(scope.count(), 0u);
    EXPECT_GT(waiters.front()->wakes, 30);
    Ticker::Tick.Clear();
}

} // namespace
