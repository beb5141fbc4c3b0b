#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace kits::rig {

// The character's legs as the rest of the rig sees them: the character asks for the stance and the
// animation play rates, the jump and land motions for the jump state.
class MovementBehaviour : public engine::Component {
public:
    virtual bool IsCrouching() const = 0;
    virtual bool IsGrounded() const = 0;
    // In the air since a jump (cleared on landing; walking off a ledge is falling, not jumping).
    virtual bool IsJumping() const = 0;
    // Game time of the last jump's take-off, in seconds.
    virtual float GetLastJumpTime() const = 0;
    virtual engine::Vector3 GetVelocity() const = 0;
    // Takes off when standing on the ground; ignored in the air.
    virtual void Jump() = 0;
    // The wish to crouch; standing up waits until there is room overhead.
    virtual void Crouch(bool crouch) = 0;
    virtual void ToggleCrouch() = 0;
    // Play rates of the locomotion clips when walking forwards, sideways and backwards.
    virtual float GetMultiplierForward() const = 0;
    virtual float GetMultiplierSideways() const = 0;
    virtual float GetMultiplierBackwards() const = 0;

    STRIKE_REFLECT(MovementBehaviour, engine::Component) {}
};

} // namespace kits::rig
