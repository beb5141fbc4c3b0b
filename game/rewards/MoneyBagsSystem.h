#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Text.h"
#include "game/rewards/MoneyDistributor.h"

#include <string>
#include <vector>

namespace game {

// The parent of a level's money bags: counts the collected ones on the HUD ("collected/total")
// each time a bag is collected.
class MoneyBagsSystem : public engine::Component {
public:
    // Raised by a bag when it is collected.
    static inline engine::Event<> MoneyBagSearched;

    // The panel around the counter text; hidden and shown again on every update so its show plays.
    engine::Ref<engine::GameObject> _counter;

    void Awake() override;

    // The bags below this object, inactive ones included, as found when created.
    const std::vector<engine::Ref<MoneyDistributor>>& Bags() const { return _bags; }
    const engine::Text* CounterText() const { return _text.get(); }

    STRIKE_REFLECT(MoneyBagsSystem, engine::Component) { r.Field("_counter", &MoneyBagsSystem::_counter); }

private:
    void OnMoneyBagSearched();

    std::vector<engine::Ref<MoneyDistributor>> _bags;
    engine::Ref<engine::Text> _text;
};

} // namespace game
