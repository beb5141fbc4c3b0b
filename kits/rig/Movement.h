#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "kits/rig/CharacterBehaviour.h"
#include "kits/rig/MovementBehaviour.h"

namespace kits::rig {

// Walks, runs, crouches and jumps the character's CharacterController every physics step from the
// CharacterBehaviour's move input on the same object (no character: no input). Steps and slopes are
// the controller's own stepOffset and slopeLimit; while grounded the mover keeps to the ground when
// walking down a slope or off a step no higher than stepOffset. The controller's height follows the
// stance with its feet in place (its centre is kept at half the height), and `head` (the camera's
// parent, if set) moves with the top of the capsule.
class Movement : public MovementBehaviour {
public:
    float speedWalking = 4;   // m/s
    float speedRunning = 7;   // m/s
    float speedCrouching = 2; // m/s
    float multiplierForward = 1;
    float multiplierSideways = 0.85f;
    float multiplierBackwards = 0.7f;
    float acceleration = 40;   // m/s² towards the wished speed on the ground
    float accelerationAir = 6; // m/s² in the air
    float jumpHeight = 1.1f;   // metres
    float gravityMultiplier = 1;
    float heightStanding = 1.8f;
    float heightCrouching = 1.2f;
    float crouchSpeed = 5; // m/s at which the capsule shrinks and grows
    // What blocks standing up, and the ground the mover keeps to when walking down.
    engine::LayerMask obstacleMask = engine::Physics::DefaultRaycastLayers;
    engine::Ref<engine::Transform> head;

    bool IsCrouching() const override { return crouching_; }
    bool IsGrounded() const override { return grounded_; }
    bool IsJumping() const override { return jumping_; }
    float GetLastJumpTime() const override { return lastJumpTime_; }
    engine::Vector3 GetVelocity() const override { return velocity_; }
    void Jump() override { jumpRequested_ = true; }
    void Crouch(bool crouch) override { wishCrouch_ = crouch; }
    void ToggleCrouch() override { wishCrouch_ = !wishCrouch_; }
    float GetMultiplierForward() const override { return multiplierForward; }
    float GetMultiplierSideways() const override { return multiplierSideways; }
    float GetMultiplierBackwards() const override { return multiplierBackwards; }

    // Whether the capsule could grow to its standing height where it is now.
    bool HasRoomToStand() const;

    void Awake() override;
    void FixedUpdate() override;
    void OnDisable() override;

    STRIKE_REFLECT(Movement, MovementBehaviour) {
        r.Field("speedWalking", &Movement::speedWalking);
        r.Field("speedRunning", &Movement::speedRunning);
        r.Field("speedCrouching", &Movement::speedCrouching);
        r.Field("multiplierForward", &Movement::multiplierForward);
        r.Field("multiplierSideways", &Movement::multiplierSideways);
        r.Field("multiplierBackwards", &Movement::multiplierBackwards);
        r.Field("acceleration", &Movement::acceleration);
        r.Field("accelerationAir", &Movement::accelerationAir);
        r.Field("jumpHeight", &Movement::jumpHeight);
        r.Field("gravityMultiplier", &Movement::gravityMultiplier);
        r.Field("heightStanding", &Movement::heightStanding);
        r.Field("heightCrouching", &Movement::heightCrouching);
        r.Field("crouchSpeed", &Movement::crouchSpeed);
        r.Field("obstacleMask", &Movement::obstacleMask);
        r.Field("head", &Movement::head);
        r.Method("Jump", &Movement::Jump);
        r.Method("Crouch", &Movement::Crouch);
        r.Method("ToggleCrouch", &Movement::ToggleCrouch);
    }

private:
    bool Bind();
    void UpdateStance(float dt);
    float GroundSnap(float horizontalDistance) const;

    engine::Ref<engine::CharacterController> controller_;
    engine::Ref<CharacterBehaviour> character_;
    engine::Vector3 velocity_;
    float height_ = 0;
    float headBaseY_ = 0; // the head's local height when standing
    float lastJumpTime_ = 0;
    bool grounded_ = false;
    bool jumping_ = false;
    bool jumpRequested_ = false;
    bool wishCrouch_ = false;
    bool crouching_ = false;
    bool missingLogged_ = false;
};

} // namespace kits::rig
