#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace game {

// The HUD's hit marker: flashes for a moment each time one of the player's bullets hits an enemy.
// Keep it on an object other than the marker: hiding the marker must not end the routines.
class HitConfirm : public engine::Component {
public:
    // Raised for every bullet hit on an enemy's damage area.
    static inline engine::Event<> Hit;

    engine::Ref<engine::RectTransform> _hitConfirm;
    float _dealySeconds = 0.3f;

    void Awake() override;

    STRIKE_REFLECT(HitConfirm, engine::Component) {
        r.Field("_hitConfirm", &HitConfirm::_hitConfirm);
        r.Field("_dealySeconds", &HitConfirm::_dealySeconds);
    }

private:
    void StartOnHit();
    // Each hit has its own; an earlier one may hide the marker before a later one's delay is over.
    engine::Routine OnHit();
};

} // namespace game
