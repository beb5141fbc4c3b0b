#pragma once
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "game/rewards/RewardPresenter.h"
#include "game/services/TimerInvoker.h"

#include <memory>

namespace game::test {

// A card template as the HUD authors it: a panel with an icon and a count text.
inline std::shared_ptr<const engine::Template> CardTemplate() {
    return std::make_shared<engine::Template>("Card", [](engine::Transform* parent) {
        engine::GameObject* card = engine::GameObject::Create("Card", parent);
        card->SetActive(false); // wakes wired
        card->AddComponent<engine::RectTransform>();
        auto* icon = engine::GameObject::Create("Icon", card->transform())->AddComponent<engine::Image>();
        auto* count = engine::GameObject::Create("Count", card->transform())->AddComponent<engine::Text>();
        auto* element = card->AddComponent<RewardPresenterElement>();
        element->_icon = icon;
        element->_count = count;
        card->SetActive(true);
        return card;
    });
}

// The run's one-second tick and a HUD panel with a presenter of preload cards.
inline RewardPresenter* MakePresenter(int preload) {
    engine::GameObject::Create("Timers")->AddComponent<TimerInvoker>();
    engine::GameObject* hud = engine::GameObject::Create("Rewards");
    hud->SetActive(false);
    hud->AddComponent<engine::RectTransform>();
    auto* presenter = hud->AddComponent<RewardPresenter>();
    presenter->_parentObject = hud->transform();
    presenter->_element = CardTemplate();
    presenter->_preloadElementCount = preload;
    hud->SetActive(true);
    return presenter;
}

} // namespace game::test
