#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

// One hit on a DamageCallback: its amount and, when known, who dealt it.
struct DamageInfo {
    explicit DamageInfo(float damage) : Damage(damage) {}

    float Damage = 0;
    engine::Ref<engine::GameObject> Sender;
};

} // namespace game
