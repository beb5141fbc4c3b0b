// One frame of the demo room: in the headless host (null renderer: the frame is built, nothing
// drawn) and in the desktop window (OpenGL; needs a display, e.g. xvfb-run; vsync off).
#include "apps/strikeline/DemoScene.h"
#include "apps/strikeline/Game.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/World.h"
#include "engine/core/testing/AllocationCounter.h"
#include "engine/host/HeadlessHost.h"
#include "engine/host/desktop/DesktopHost.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

bool LoadDemo(engine::Host& host, engine::content::AssetDatabase& db) {
    host.world().scenes().SetBuildList(strikeline::DemoSceneList(db));
    return host.world().scenes().LoadScene(0) != nullptr;
}

void Report(benchmark::State& state, engine::Host& host, size_t allocations) {
    const engine::RenderStats& s = host.renderer().stats();
    state.counters["meshes"] = s.items;
    state.counters["batches"] = s.batches;
    state.counters["ui_commands"] = s.uiCommands;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_HeadlessDemoFrame(benchmark::State& state) {
    strikeline::RegisterTypes();
    engine::content::AssetDatabase db(STRIKE_CONTENT_DIR);
    engine::HeadlessHost host;
    if (!LoadDemo(host, db)) {
        state.SkipWithError("the demo scene does not load");
        return;
    }
    for (int i = 0; i < 30; ++i) host.Frame(); // fonts baked, lists at capacity
    engine::testing::AllocationScope scope;
    for (auto _ : state) host.Frame();
    Report(state, host, scope.count());
}
BENCHMARK(BM_HeadlessDemoFrame)->Unit(benchmark::kMicrosecond);

void BM_DesktopDemoFrame(benchmark::State& state) {
    strikeline::RegisterTypes();
    engine::content::AssetDatabase db(STRIKE_CONTENT_DIR);
    engine::HostOptions options;
    options.vsync = false;
    auto host = std::make_unique<engine::DesktopHost>(options);
    if (!host->ok()) {
        state.SkipWithError(host->error().c_str());
        return;
    }
    if (!LoadDemo(*host, db)) {
        state.SkipWithError("the demo scene does not load");
        return;
    }
    for (int i = 0; i < 30; ++i) host->Frame();
    engine::testing::AllocationScope scope;
    for (auto _ : state) host->Frame();
    Report(state, *host, scope.count());
    state.SetLabel(host->rendererDescription());
}
BENCHMARK(BM_DesktopDemoFrame)->Unit(benchmark::kMillisecond);

// Building the frame alone: culling, batching, the UI pass (what both hosts pay before drawing).
void BM_BuildDemoFrame(benchmark::State& state) {
    strikeline::RegisterTypes();
    engine::content::AssetDatabase db(STRIKE_CONTENT_DIR);
    engine::HeadlessHost host;
    if (!LoadDemo(host, db)) {
        state.SkipWithError("the demo scene does not load");
        return;
    }
    for (int i = 0; i < 30; ++i) host.Frame();
    engine::RenderFrame frame;
    host.renderer().BuildFrame(frame);
    for (auto _ : state) {
        host.renderer().BuildFrame(frame);
        benchmark::DoNotOptimize(frame.items.data());
    }
    state.counters["meshes"] = static_cast<double>(frame.items.size());
}
BENCHMARK(BM_BuildDemoFrame)->Unit(benchmark::kMicrosecond);

} // namespace
