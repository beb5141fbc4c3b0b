#include "engine/content/AssetDatabase.h"
#include "engine/core/Time.h"
#include "engine/core/testing/AllocationCounter.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "game/GameTypes.h"
#include "kits/ads/AdNetwork.h"
#include "kits/ads/AdOverlay.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace {

// Frames under the rewarded video's overlay, built from its content template: the progress bar,
// the seconds left and the animated panel change every frame, and allocate nothing once playing.
void BM_RewardedOverlayFrame(benchmark::State& state) {
    game::RegisterGameTypes();
    engine::testing::HeadlessWorld w;
    engine::content::AssetDatabase db(STRIKE_CONTENT_DIR);
    kits::ads::NetworkSettings settings;
    settings.minLoadTime = settings.maxLoadTime = std::chrono::milliseconds(0);
    settings.rewardedVideoSeconds = 1e6f; // plays through the whole run
    kits::ads::AdNetwork network(settings);
    network.SetAutoCache(kits::ads::Interstitial | kits::ads::RewardedVideo, false);
    network.Initialize("0123456789abcdef0123456789abcdef0123456789abcdef", kits::ads::RewardedVideo, nullptr);
    network.SetOverlayTemplate(kits::ads::RewardedVideo, db.LoadTemplate("templates/ads/Rewarded"));
    while (!network.initialized()) std::this_thread::yield();
    network.Cache(kits::ads::RewardedVideo);
    while (!network.IsLoaded(kits::ads::RewardedVideo)) std::this_thread::yield();
    network.Show(kits::ads::RewardedVideo, "Reward");
    engine::GameObject* overlay = nullptr;
    while (!overlay) {
        w.Step();
        overlay = w.world().FindByPath("/RewardedOverlay");
    }
    w.RunFrames(120); // every text has been laid out once
    engine::testing::AllocationScope scope;
    for (auto _ : state) w.Step();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(scope.count()), benchmark::Counter::kAvgIterations);
    overlay->GetComponent<kits::ads::AdOverlay>()->Close();
    w.RunFrames(2);
}
BENCHMARK(BM_RewardedOverlayFrame)->Unit(benchmark::kMicrosecond);

} // namespace
