/*
 * Measures the time and the heap allocations of a HUD frame with 1 or 20 navigation markers. Each
 * marker has its own target place, arrow and distance text, and all share one camera, which the
 * timed loop moves before each step. The screen size is set through static calls, so it is reset
 * at the end for whatever runs next.
 */
#include "engine/core/GameObject.h"
#include "engine/core/testing/AllocationCounter.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kits/hud/NavigationMarker.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

// Frames of a HUD with N navigation markers while the camera turns and walks, so markers cross the
// screen edge and their distances change every few frames.
void BM_NavigationMarkersFrame(benchmark::State& state) {
    testing::HeadlessWorld w;
    Screen::SetSize(1920, 1080);
    Camera* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Transform* place = GameObject::Create("Place")->transform();
        // A grid seven places wide: marker 19 falls in column 5 and row 2, at x = 18 and z = 2.
        place->SetPosition({static_cast<float>(i % 7) * 9 - 27, 1, static_cast<float>(i / 7) * 11 - 20});
        GameObject* go = GameObject::Create("Marker");
        go->AddComponent<RectTransform>();
        auto* marker = go->AddComponent<kits::hud::NavigationMarker>();
        marker->target = place;
        marker->camera = cam;
        marker->arrow = GameObject::Create("Arrow", go->transform())->AddComponent<RectTransform>();
        marker->distanceText = GameObject::Create("Distance", go->transform())->AddComponent<Text>();
        marker->distanceSuffix = " m";
    }
    w.RunFrames(3);
    float angle = 0, z = 0;
    testing::AllocationScope scope;
    for (auto _ : state) {
        // At 2.5 degrees a frame the camera makes a full turn every 144 frames.
        angle += 2.5f;
        z += 0.07f;
        cam->transform()->SetPositionAndRotation({0, 1.6f, z}, Quaternion::Euler({0, angle, 0}));
        w.Step();
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(scope.count()), benchmark::Counter::kAvgIterations);
    Screen::Reset();
}
BENCHMARK(BM_NavigationMarkersFrame)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

} // namespace
