/*
 * Turns input and stance into one CharacterController move per physics step. FixedUpdate settles
 * the stance, steers the horizontal velocity, applies a jump or gravity, moves the capsule and
 * reads back the outcome. velocity_ and grounded_ carry over, so each step decides from the ground
 * state the previous move left. Jump and Crouch only record wishes for the next step to read.
 * Awake has to come first, since it sets the height and head base that UpdateStance works from.
 */
#include "kits/rig/Movement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kits::rig {
using engine::Vector3;

namespace {
constexpr float kHeadroomInset = 0.01f; // a ceiling the capsule only grazes does not count
}

void Movement::Awake() {
    const std::string where = "Movement of " + gameObject()->path();
    // The negated tests also catch NaN, which std::max with 0 as its first argument then turns
    // into 0.
    if (!(speedWalking >= 0) || !(speedRunning >= 0) || !(speedCrouching >= 0)) {
        engine::Log::Error(where + ": speeds must be zero or more; negative ones are taken as 0");
        speedWalking = std::max(0.0f, speedWalking);
        speedRunning = std::max(0.0f, speedRunning);
        speedCrouching = std::max(0.0f, speedCrouching);
    }
    if (!(heightStanding > 0) || !(heightCrouching > 0) || heightCrouching > heightStanding) {
        engine::Log::Error(where +
                           ": heightCrouching must be above 0 and no more than heightStanding; crouching keeps "
                           "the standing height");
        heightStanding = heightStanding > 0 ? heightStanding : 1.8f;
        // With equal heights a crouch still changes the speed, but not the capsule.
        heightCrouching = heightStanding;
    }
    Bind();
    if (controller_) {
        height_ = heightStanding;
        controller_->height = height_;
        controller_->center = {0, height_ * 0.5f, 0};
    }
    if (head) headBaseY_ = head->localPosition().y;
}

// Runs again on each step, so a controller or character added after Awake is still found.
bool Movement::Bind() {
    if (!controller_) controller_ = GetComponent<engine::CharacterController>();
    if (!character_) character_ = GetComponent<CharacterBehaviour>();
    if (!controller_ && !missingLogged_) {
        engine::Log::Error("Movement of " + gameObject()->path() + " has no CharacterController beside it");
        missingLogged_ = true;
    }
    return static_cast<bool>(controller_);
}

// The stance and the crouch wish are left alone; only motion and a pending jump are dropped.
void Movement::OnDisable() {
    velocity_ = Vector3::zero();
    grounded_ = false;
    jumping_ = false;
    jumpRequested_ = false;
}

bool Movement::HasRoomToStand() const {
    if (!controller_) return false;
    const engine::Transform* t = transform();
    const Vector3 scale = t->lossyScale();
    const float sy = std::fabs(scale.y);
    const float r = controller_->radius * std::max(std::fabs(scale.x), std::fabs(scale.z));
    const float top = heightStanding * sy; // from the feet
    // A capsule is never shorter than its two end caps, hence the floor of 2 * r.
    const float now = std::max(height_ * sy, 2 * r);
    if (top <= now + 1e-4f) return true;
    const Vector3 feet = t->position();
    const float probe = std::max(0.0f, r + controller_->skinWidth - kHeadroomInset);
    // Spheres from the present top of the capsule up to the standing top, half a radius apart.
    std::array<engine::Collider*, 8> found{};
    const float stepY = std::max(0.05f, r * 0.5f);
    // With radius 0.3, unit scale and heights 1.2 and 1.8, the centres run from 0.9 to 1.5 in
    // steps of 0.15. The min below puts the last sphere exactly at the standing top.
    for (float y = now - r;; y += stepY) {
        y = std::min(y, top - r);
        const int n = engine::Physics::OverlapSphereNonAlloc(feet + Vector3{0, y, 0}, probe, found, obstacleMask,
                                                             engine::QueryTriggerInteraction::Ignore);
        // The character's own capsule does not count. One other collider is enough to refuse, so
        // the small buffer need not hold them all.
        for (int i = 0; i < n; ++i)
            if (found[static_cast<size_t>(i)] != controller_.get()) return false;
        if (y >= top - r) return true;
    }
}

void Movement::UpdateStance(float dt) {
    if (wishCrouch_) {
        crouching_ = true;
    } else if (crouching_ || height_ < heightStanding) {
        // Checked again while the capsule is still growing, so a ceiling met halfway up sends it
        // back to a crouch.
        crouching_ = !HasRoomToStand();
    }
    const float target = crouching_ ? heightCrouching : heightStanding;
    if (height_ == target) return;
    // At 5 m/s and a 0.02 s step the height changes by 0.1, so 1.8 to 1.2 takes six steps.
    height_ = engine::Mathf::MoveTowards(height_, target, std::max(0.0f, crouchSpeed) * dt);
    controller_->height = height_;
    controller_->center = {0, height_ * 0.5f, 0};
    if (head) {
        Vector3 p = head->localPosition();
        p.y = headBaseY_ - (heightStanding - height_);
        head->SetLocalPosition(p);
    }
}

float Movement::GroundSnap(float horizontalDistance) const {
    // Enough to follow the steepest walkable slope, and down a step when there is ground below it.
    const float slope = std::clamp(controller_->slopeLimit, 0.0f, 89.0f) * engine::Mathf::Deg2Rad;
    // On a 45 degree limit, 0.08 m forwards allows 0.08 m down. The clamp to 89 degrees keeps the
    // tangent finite.
    float snap = std::max(0.01f, horizontalDistance * std::tan(slope));
    const float step = std::max(0.0f, controller_->stepOffset);
    const engine::Transform* t = transform();
    const Vector3 centre = t->TransformPoint(controller_->center);
    // The ray length that just reaches the ground underfoot, skin included; anything beyond it is
    // a drop. With below at 0.98, a hit at 1.18 means a 0.2 m drop and a snap of at least 0.21.
    const float below = centre.y - t->position().y + controller_->skinWidth;
    engine::RaycastHit hit;
    if (step > 0 && engine::Physics::Raycast(centre, Vector3::down(), hit, below + step, obstacleMask,
                                             engine::QueryTriggerInteraction::Ignore))
        snap = std::max(snap, hit.distance - below + 0.01f);
    // Caps the pull at about one step height, even where the slope term asks for more.
    return std::min(snap, step + 0.01f);
}

void Movement::FixedUpdate() {
    if (!Bind() || !controller_->isActiveAndEnabled()) return;
    const float dt = engine::Time::deltaTime();
    if (dt <= 0) return;
    UpdateStance(dt);

    engine::Vector2 input = character_ ? character_->GetInputMovement() : engine::Vector2{};
    if (!std::isfinite(input.x) || !std::isfinite(input.y)) input = {};
    // Only longer input is shortened: diagonals gain no speed, and a half-pushed stick still walks
    // slowly.
    if (input.sqrMagnitude() > 1) input = input.normalized();
    const bool running = character_ && character_->IsRunning() && !crouching_;
    const float speed = crouching_ ? speedCrouching : running ? speedRunning : speedWalking;
    const float forward = input.y >= 0 ? input.y * multiplierForward : input.y * multiplierBackwards;
    const float sideways = input.x * multiplierSideways;

    // The body's yaw decides the directions; its pitch (if any) does not tilt the walk.
    Vector3 ahead = transform()->forward();
    ahead.y = 0;
    ahead = ahead.sqrMagnitude() > 1e-8f ? ahead.normalized() : Vector3::forward();
    // ahead turned a quarter about the vertical: (0, 0, 1) gives (1, 0, 0).
    const Vector3 right{ahead.z, 0, -ahead.x};
    const Vector3 wished = (ahead * forward + right * sideways) * speed;

    Vector3 horizontal{velocity_.x, 0, velocity_.z};
    // At 40 m/s² and a 0.02 s step this adds up to 0.8 m/s, so reaching 4 m/s from rest takes five
    // steps.
    horizontal = Vector3::MoveTowards(horizontal, wished, (grounded_ ? acceleration : accelerationAir) * dt);

    float vertical = velocity_.y;
    if (jumpRequested_) {
        // Cleared even when the jump is refused, so a press in the air does not fire on landing.
        jumpRequested_ = false;
        if (grounded_ && jumpHeight > 0) {
            const float g = std::fabs(engine::Physics::gravity().y * gravityMultiplier);
            // From v² = 2gh: 1.1 m at 9.81 m/s² needs about 4.65 m/s.
            vertical = std::sqrt(2 * g * jumpHeight);
            jumping_ = true;
            lastJumpTime_ = engine::Time::time();
        }
    }
    // A take-off makes vertical positive, which switches off the snap that would hold the
    // character down.
    const bool keepToGround = grounded_ && vertical <= 0;
    if (keepToGround) {
        vertical = 0;
    } else {
        vertical += engine::Physics::gravity().y * gravityMultiplier * dt;
    }

    Vector3 motion = horizontal * dt;
    motion.y = vertical * dt;
    // motion.y is still 0 here, so the magnitude is the horizontal distance.
    if (keepToGround) motion.y -= GroundSnap(motion.magnitude());
    const engine::CollisionFlags flags = controller_->Move(motion);

    const Vector3 moved = controller_->velocity();
    // The horizontal part comes from the controller, so speed lost against a wall stays lost. The
    // vertical part is the computed one, or the ground snap would count as falling speed.
    velocity_ = {moved.x, vertical, moved.z};
    grounded_ = controller_->isGrounded();
    if (engine::HasFlags(flags, engine::CollisionFlags::Above) && velocity_.y > 0) velocity_.y = 0;
    // The velocity test keeps jumping_ set if the controller still reports ground on the take-off
    // step.
    if (grounded_ && velocity_.y <= 0) {
        velocity_.y = 0;
        jumping_ = false;
    }
}

} // namespace kits::rig
