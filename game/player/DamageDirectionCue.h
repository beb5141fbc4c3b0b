#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/player/IndicatorInfo.h"
#include "kits/hud/DamageDirectionIndicator.h"

namespace engine {
class GameObject;
}

namespace game {

// The damage-direction indicator as the game drives it: Show turns a sender into an IndicatorInfo on
// DamageDelegate::OnIndicator, and this component (on the HUD) hands each one to the HUD kit's arrows.
class DamageDirectionCue : public engine::Component {
public:
    engine::Ref<kits::hud::DamageDirectionIndicator> _indicator;

    // With a listener on DamageDelegate::OnIndicator: raises it with a cue at sender's world position.
    // Without one, does nothing.
    static void Show(engine::GameObject* sender);

    void OnEnable() override;
    void OnDisable() override;

    STRIKE_REFLECT(DamageDirectionCue, engine::Component) { r.Field("_indicator", &DamageDirectionCue::_indicator); }

private:
    void OnIndicator(const IndicatorInfo& info);
};

} // namespace game
