#pragma once
#include "engine/content/AuthoredEvent.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "game/player/BulletHitReceiver.h"

namespace game {

// A panel or switch that the player shoots: its first bullet raises HitEvent, later ones nothing.
// The collider carrying it is tagged "HitActivate".
class HitActivate : public engine::Component, public BulletHitReceiver {
public:
    engine::AuthoredEvent<> HitEvent;

    void Hit() override;
    // Already hit (the name is the authored one; it does not mean alive).
    bool IsAlive() const { return _isAlive; }

    STRIKE_REFLECT(HitActivate, engine::Component) {
        r.Field("HitEvent", &HitActivate::HitEvent);
        r.Method("Hit", &HitActivate::Hit);
    }

private:
    bool _isAlive = false;
};

} // namespace game
