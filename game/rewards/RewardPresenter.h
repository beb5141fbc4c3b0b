#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "game/core/InstanceSlot.h"
#include "game/core/Pool.h"
#include "game/rewards/RewardContainer.h"
#include "game/rewards/RewardPresenterElement.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace game {

// Pops one card per pair of a reward on the HUD, all in the same frame, from a pool of cards made
// under _parentObject. The first live presenter is Instance().
class RewardPresenter : public engine::Component {
public:
    static RewardPresenter* Instance() { return instance_.get(); }

    engine::Ref<engine::Transform> _parentObject;
    std::shared_ptr<const engine::Template> _element;
    int32_t _preloadElementCount = 3;

    void Awake() override;
    // One card for each pair with an element, in list order.
    void ShowReward(const std::vector<RewardContainer>& rewards);

    // The cards on show, in the order they were taken.
    const std::vector<engine::Ref<RewardPresenterElement>>* ActiveCards() const {
        return _elementPool ? &_elementPool->activeItems() : nullptr;
    }

    STRIKE_REFLECT(RewardPresenter, engine::Component) {
        r.Field("_parentObject", &RewardPresenter::_parentObject);
        r.Field("_element", &RewardPresenter::_element);
        r.Field("_preloadElementCount", &RewardPresenter::_preloadElementCount);
    }

private:
    RewardPresenterElement* CreateCard();
    void ShowCard(RewardPresenterElement* card);

    std::unique_ptr<Pool<RewardPresenterElement>> _elementPool;
    const ShopElement* _currentShopElement = nullptr;
    int32_t _countShopElement = 0;

    static inline InstanceSlot<RewardPresenter> instance_;
};

} // namespace game
