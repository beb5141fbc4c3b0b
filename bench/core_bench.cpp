/*
 * Times three basic engine paths: an event raised to 100 component listeners, a frame of 10,000
 * updating components, and a frame that resumes 1,000 waiting routines. Objects are created before
 * the timed loop, and items are counted per listener, component or routine, so the rates are per
 * call.
 */
#include "engine/core/Event.h"
#include "engine/core/Time.h"
#include "engine/core/testing/HeadlessWorld.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

struct Sink : Component {
    int hits = 0;
    void OnHit(int v) { hits += v; }
};

void BM_EventRaise100Listeners(benchmark::State& state) {
    testing::HeadlessWorld w;
    Event<int> ev;
    for (int i = 0; i < 100; ++i) ev.Add(GameObject::Create("Sink")->AddComponent<Sink>(), &Sink::OnHit);
    for (auto _ : state) ev.Invoke(1);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_EventRaise100Listeners);

struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += Time::deltaTime(); }
};

void BM_Frame10000UpdatingComponents(benchmark::State& state) {
    testing::HeadlessWorld w;
    for (int i = 0; i < 10000; ++i) GameObject::Create("Spinner")->AddComponent<Spinner>();
    w.Step();
    for (auto _ : state) w.Step();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Frame10000UpdatingComponents);

struct Ticker : Component {
    int ticks = 0;
    void Start() override { StartCoroutine(Loop()); }
    Routine Loop() {
        for (;;) {
            co_await NextFrame{};
            ++ticks;
        }
    }
};

void BM_Frame1000RoutinesResumed(benchmark::State& state) {
    testing::HeadlessWorld w;
    for (int i = 0; i < 1000; ++i) GameObject::Create("Ticker")->AddComponent<Ticker>();
    // Start has to launch each routine, and the routine has to reach its first co_await, before a
    // step can measure a plain resume.
    w.RunFrames(2);
    for (auto _ : state) w.Step();
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Frame1000RoutinesResumed);

} // namespace
