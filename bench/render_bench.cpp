// One frame of the demo room: in the headless host (null renderer: the frame is built, nothing
// drawn) and in the desktop window (OpenGL; needs a display, e.g. xvfb-run; vsync off); and the
// frames per second the game's menu and a level reach in a 1280x720 window with vsync and the
// frame cap off (under xvfb-run, Mesa draws on the CPU: the figures are that machine's); and a yard of
// repeated crates drawn instanced or one call each.
#include "apps/strikeline/DemoScene.h"
#include "apps/strikeline/Game.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/testing/AllocationCounter.h"
#include "engine/host/HeadlessHost.h"
#include "engine/host/desktop/DesktopHost.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderer.h"
#include "engine/render/ui/FrameTimeOverlay.h"
#include "game/core/RunReset.h"
#include "game/persistence/SaveRecords.h"
#include "game/persistence/SaveSystem.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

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

// Frames of a loaded scene after the warm-up (fonts baked, lists at capacity), with their counters.
void MeasureFrames(benchmark::State& state, engine::Host& host) {
    for (int i = 0; i < 30; ++i) host.Frame();
    engine::testing::AllocationScope scope;
    for (auto _ : state) host.Frame();
    Report(state, host, scope.count());
}

void BM_HeadlessDemoFrame(benchmark::State& state) {
    strikeline::RegisterTypes();
    engine::content::AssetDatabase db(STRIKE_CONTENT_DIR);
    engine::HeadlessHost host;
    if (!LoadDemo(host, db)) {
        state.SkipWithError("the demo scene does not load");
        return;
    }
    MeasureFrames(state, host);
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
    MeasureFrames(state, *host);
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

// The game from a data directory of its own, in the window or headless (the frame built, nothing
// drawn): with a finished tutorial the menu waits ("menu"); on a first start the tutorial's level
// loads over it ("level").
void GameFrames(benchmark::State& state, bool firstStart, bool desktop) {
    const std::string dataDir =
        (std::filesystem::temp_directory_path() / ("strikeline-render-bench-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dataDir);
    engine::Platform::SetPersistentDataPath(dataDir);
    game::ResetForNewRun();
    strikeline::RegisterTypes();
    if (!firstStart) {
        game::PlayerInventory profile;
        game::LevelSaves levels;
        levels.OpenedLevels.emplace();
        if (!game::SaveSystem<game::PlayerInventory>::Save("AllPlayerData", profile) ||
            !game::SaveSystem<game::LevelSaves>::Save("LevelsSystem", levels))
            state.SkipWithError("the saves of a finished tutorial cannot be written");
    }
    {
        engine::content::AssetDatabase db(STRIKE_CONTENT_DIR);
        engine::HostOptions options; // 1280x720
        options.vsync = false;
        options.fpsCap = 0;
        std::unique_ptr<engine::Host> host;
        std::string error, label = "headless";
        if (desktop) {
            auto window = std::make_unique<engine::DesktopHost>(options);
            if (window->ok()) label = window->rendererDescription();
            else error = window->error();
            host = std::move(window);
        } else {
            host = std::make_unique<engine::HeadlessHost>(options);
        }
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
        } else {
            host->world().scenes().SetBuildList(strikeline::GameSceneList(db, false));
            if (!host->world().scenes().LoadScene(0)) state.SkipWithError("the menu does not load");
            for (int i = 0; i < 120 && !state.error_occurred(); ++i) host->Frame(); // the level loads, settles
            engine::testing::AllocationScope scope;
            for (auto _ : state) host->Frame();
            Report(state, *host, scope.count());
            state.counters["fps"] =
                benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
            state.counters["slowest_1pct_ms"] = host->frameTimes().Measure().slowestMs;
            state.counters["scenes"] = host->world().scenes().sceneCount();
            state.SetLabel(label);
        }
    }
    game::ResetForNewRun();
    engine::Screen::Reset();
    engine::Platform::Reset();
    std::filesystem::remove_all(dataDir);
}
void BM_DesktopGameFrame(benchmark::State& state, bool firstStart) { GameFrames(state, firstStart, true); }
BENCHMARK_CAPTURE(BM_DesktopGameFrame, menu, false)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK_CAPTURE(BM_DesktopGameFrame, level, true)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_HeadlessGameFrame(benchmark::State& state, bool firstStart) { GameFrames(state, firstStart, false); }
BENCHMARK_CAPTURE(BM_HeadlessGameFrame, menu, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HeadlessGameFrame, level, true)->Unit(benchmark::kMicrosecond);

// A yard of repeated crates (one mesh, one material) in the window: drawn as one instanced call per
// mesh, or, with every renderer given its own property block, one call per crate. Counters: draw
// calls ("batches") and crates drawn; the time is a frame's.
void BM_DesktopCrates(benchmark::State& state, bool ownBlocks) {
    const int crates = static_cast<int>(state.range(0));
    engine::HostOptions options;
    options.vsync = false;
    options.fpsCap = 0;
    auto host = std::make_unique<engine::DesktopHost>(options);
    if (!host->ok()) {
        state.SkipWithError(host->error().c_str());
        return;
    }
    host->world().scenes().SetBuildList(
        {{"Crates", nullptr, [crates, ownBlocks](engine::Scene&) {
              engine::GameObject* cam = engine::GameObject::Create("Camera");
              cam->transform()->SetPosition({0, 18, -30});
              cam->transform()->LookAt(engine::Vector3{0, 0, 8});
              cam->AddComponent<engine::Camera>();
              engine::GameObject* sun = engine::GameObject::Create("Sun");
              sun->transform()->LookAt(engine::Vector3{0.4f, -1, 0.6f});
              sun->AddComponent<engine::Light>();
              const int side = static_cast<int>(std::ceil(std::sqrt(crates)));
              for (int i = 0; i < crates; ++i) {
                  engine::GameObject* crate = engine::GameObject::Create("Crate");
                  crate->transform()->SetPosition(
                      {static_cast<float>(i % side - side / 2) * 1.5f, 0.5f, static_cast<float>(i / side) * 1.5f});
                  crate->AddComponent<engine::MeshFilter>()->primitive = engine::PrimitiveType::Cube;
                  auto* r = crate->AddComponent<engine::MeshRenderer>();
                  if (ownBlocks) r->SetPropertyBlock(engine::MaterialPropertyBlock{});
              }
              return true;
          }}});
    if (!host->world().scenes().LoadScene(0)) {
        state.SkipWithError("the crate yard does not load");
        return;
    }
    MeasureFrames(state, *host);
    state.SetLabel(host->rendererDescription());
}
BENCHMARK_CAPTURE(BM_DesktopCrates, instanced, false)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_DesktopCrates, one_call_each, true)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
