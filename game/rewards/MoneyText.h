#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/ui/Text.h"

#include <cstdint>

namespace game {

// A text widget that shows the profile's money ("{0}$"), following every change and set again
// whenever it is enabled (it may have missed changes while disabled).
class MoneyText : public engine::Component {
public:
    void Awake() override;
    void OnEnable() override;

    STRIKE_REFLECT(MoneyText, engine::Component) { (void)r; }

private:
    void OnMoneyChange(std::int32_t);
    void Refresh();
    // The menu's profile loads when the menu starts, after its texts are enabled.
    engine::Routine RefreshWhenProfileReady();

    engine::Ref<engine::Text> _text;
};

} // namespace game
