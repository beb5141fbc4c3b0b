#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace game {

// A trigger volume that switches off whatever enters it (falling debris, a vehicle driven away).
class DestTriggerZone : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;

    STRIKE_REFLECT(DestTriggerZone, engine::Component) {}
};

} // namespace game
