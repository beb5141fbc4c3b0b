#pragma once
#include "engine/content/Reflect.h"
#include "game/objectives/CheckPoint.h"

namespace game {

// A place to reach: whatever enters its trigger volume while it is open uses it, and the place and
// facing recorded are those of what entered. The volume's layer decides what can enter.
class CheckPointDestination : public CheckPoint {
public:
    void OnTriggerEnter(engine::Collider& other) override;

    STRIKE_REFLECT(CheckPointDestination, CheckPoint) {}
};

} // namespace game
