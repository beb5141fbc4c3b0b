#pragma once
#include "engine/animation/Animator.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

// A sliding door driven by its animator: "RL" picks the leaf (0 right, 1 left; left wins when both
// are set) and "Open" slides it. DoorOpen and DoorClose are wired to other objects' events.
class SlideDoor : public engine::Component {
public:
    bool _rightDoor = false;
    bool _leftDoor = false;

    void DoorOpen();
    void DoorClose();

    void Awake() override;

    STRIKE_REFLECT(SlideDoor, engine::Component) {
        r.Field("_rightDoor", &SlideDoor::_rightDoor);
        r.Field("_leftDoor", &SlideDoor::_leftDoor);
        r.Method("DoorOpen", &SlideDoor::DoorOpen);
        r.Method("DoorClose", &SlideDoor::DoorClose);
    }

private:
    engine::Ref<engine::Animator> _animator;
};

} // namespace game
