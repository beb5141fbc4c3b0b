/*
 * Counts the bags from scratch on every collected event instead of adding one, so bags restored
 * through Change, which raises no event, are included the next time a bag is collected.
 */
#include "game/rewards/MoneyBagsSystem.h"

#include "engine/core/GameObject.h"
#include "game/core/RunReset.h"

#include <string>

namespace game {

namespace {
// The event is static and outlives the level's objects, so its listeners are dropped here.
const RunReset::Registration kResetBagSearched{[](void*) { MoneyBagsSystem::MoneyBagSearched.Clear(); }};
} // namespace

void MoneyBagsSystem::Awake() {
    for (MoneyDistributor* bag : gameObject()->GetComponentsInChildren<MoneyDistributor>(true)) _bags.emplace_back(bag);
    if (engine::GameObject* counter = _counter.get()) _text = counter->GetComponentInChildren<engine::Text>(true);
    MoneyBagSearched.Add(this, &MoneyBagsSystem::OnMoneyBagSearched);
}

void MoneyBagsSystem::OnMoneyBagSearched() {
    engine::GameObject* counter = _counter.get();
    if (counter) counter->SetActive(false);
    int collected = 0;
    // With three of five bags collected the text becomes "3/5".
    for (const engine::Ref<MoneyDistributor>& bag : _bags)
        if (bag && bag->IsActivated) ++collected;
    if (engine::Text* text = _text.get()) text->text = std::to_string(collected) + "/" + std::to_string(_bags.size());
    if (counter) counter->SetActive(true);
}

} // namespace game
