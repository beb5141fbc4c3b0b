#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace game {

// One damage-direction cue: where the shot came from and how long to point there.
struct IndicatorInfo {
    // direction: the world position of the sender.
    explicit IndicatorInfo(engine::Vector3 direction) : Direction(direction) {}

    engine::Vector3 Direction;
    // Alpha 0 (the default) leaves the arrow in its authored colour.
    engine::Color Color{1, 1, 1, 0};
    engine::Ref<engine::GameObject> Sender;
    engine::Vector2 Size{0, 0};
    bool ShowDistance = false;
    float TimeToShow = 7;
    float PivotSize = 20;
};

} // namespace game
