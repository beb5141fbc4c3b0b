#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

// On an enemy: its agent raises DamageVectorIndicatorEvent as it fires at the player, and the HUD
// points at it.
class DamageVectorIndicator : public engine::Component {
public:
    engine::Event<> DamageVectorIndicatorEvent;

    // Shows a damage-direction cue for this object.
    void SetAttack();

    void Start() override;

    STRIKE_REFLECT(DamageVectorIndicator, engine::Component) {
        r.Method("SetAttack", &DamageVectorIndicator::SetAttack);
    }
};

} // namespace game
