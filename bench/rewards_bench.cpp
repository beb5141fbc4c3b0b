/*
 * Measures the time and the allocations of a frame while reward cards are on show, for one card
 * and for eight. A template builds the cards, a presenter on the HUD preloads and shows them, and
 * a few frames pass before counting starts. The game's run state is reset before the world is
 * built and again after it is gone.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/testing/AllocationCounter.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/RunReset.h"
#include "game/rewards/RewardPresenter.h"
#include "game/services/TimerInvoker.h"
#include "game/shop/MoneyData.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

std::shared_ptr<const engine::Template> Card(float showTime) {
    return std::make_shared<engine::Template>("Card", [showTime](engine::Transform* parent) {
        engine::GameObject* card = engine::GameObject::Create("Card", parent);
        // The card is activated only after its icon, count and show time are set, so code run on
        // activation finds them in place.
        card->SetActive(false);
        card->AddComponent<engine::RectTransform>();
        auto* element = card->AddComponent<game::RewardPresenterElement>();
        element->_icon = engine::GameObject::Create("Icon", card->transform())->AddComponent<engine::Image>();
        element->_count = engine::GameObject::Create("Count", card->transform())->AddComponent<engine::Text>();
        element->_showTime = showTime;
        card->SetActive(true);
        return card;
    });
}

// Frames of a HUD with N reward cards on show while their one-second countdowns tick.
void BM_RewardCardsOnShowFrame(benchmark::State& state) {
    game::ResetForNewRun();
    {
        engine::testing::HeadlessWorld w;
        engine::GameObject::Create("Timers")->AddComponent<game::TimerInvoker>();
        engine::GameObject* hud = engine::GameObject::Create("Rewards");
        hud->SetActive(false);
        hud->AddComponent<engine::RectTransform>();
        auto* presenter = hud->AddComponent<game::RewardPresenter>();
        presenter->_parentObject = hud->transform();
        // A show time this long keeps the cards from running out while frames are measured.
        presenter->_element = Card(1e6f);
        presenter->_preloadElementCount = static_cast<int>(state.range(0));
        hud->SetActive(true);
        // Every reward entry holds this object's address, so it must outlive the frames below.
        game::MoneyData money;
        std::vector<game::RewardContainer> reward(static_cast<size_t>(state.range(0)), {100, &money});
        w.Step();
        presenter->ShowReward(reward);
        // Lets the first frames after showing do their one-time work outside the allocation count.
        w.RunFrames(3);
        engine::testing::AllocationScope scope;
        for (auto _ : state) w.Step();
        state.counters["allocs_per_frame"] =
            benchmark::Counter(static_cast<double>(scope.count()), benchmark::Counter::kAvgIterations);
    }
    game::ResetForNewRun();
}
BENCHMARK(BM_RewardCardsOnShowFrame)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

} // namespace
