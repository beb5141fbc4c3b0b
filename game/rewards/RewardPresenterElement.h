#pragma once
#include "engine/animation/Animator.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/Timer.h"
#include "game/shop/ShopElement.h"
#include "game/ui/LocalizationText.h"

#include <functional>
#include <memory>

namespace game {

// One reward card on the HUD: "+count" and the element's icon, shown for _showTime seconds of
// one-second ticks, then one more second before it hides itself back into its pool.
class RewardPresenterElement : public engine::Component {
public:
    engine::Ref<engine::Text> _count;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Animator> _animator;
    float _showTime = 3;
    // Optional: the element's name under its count.
    engine::Ref<LocalizationText> _name;

    void Awake() override;
    // Shows the pair and starts the card's countdown; hide returns the card to its pool.
    void Init(const ShopElement& element, int count, std::function<void()> hide);

    STRIKE_REFLECT(RewardPresenterElement, engine::Component) {
        r.Field("_count", &RewardPresenterElement::_count);
        r.Field("_icon", &RewardPresenterElement::_icon);
        r.Field("_animator", &RewardPresenterElement::_animator);
        r.Field("_showTime", &RewardPresenterElement::_showTime);
        r.Field("_name", &RewardPresenterElement::_name);
    }

private:
    void OnTimerFinish();
    engine::Routine HideAfterASecond();

    std::unique_ptr<Timer> _timer;
    std::function<void()> _hide;
};

} // namespace game
