#pragma once
#include "engine/physics/Collider.h"

#include <cstdint>

namespace engine {

// Which sides a CharacterController::Move touched.
enum class CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(uint8_t(a) | uint8_t(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(uint8_t(a) & uint8_t(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
// True when value has every flag of flags.
constexpr bool HasFlags(CollisionFlags value, CollisionFlags flags) { return (value & flags) == flags; }

// An upright capsule moved by code: Move slides along walls, climbs steps up to stepOffset and
// slopes up to slopeLimit, and keeps skinWidth between itself and what it touches. It is not
// pushed by the simulation; gravity and jumping are up to whoever moves it. Triggers see it.
class CharacterController : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f; // degrees
    float skinWidth = 0.08f;
    float minMoveDistance = 0.001f; // shorter moves only check the ground

    // Moves by motion (world space) now, blocked and deflected by solid colliders.
    CollisionFlags Move(Vector3 motion);

    // The last Move ended standing on something.
    bool isGrounded() const { return HasFlags(flags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return flags_; }
    // Distance actually covered by the last Move over that frame's delta time.
    Vector3 velocity() const { return velocity_; }

    ColliderShape shape() const override;
    void OnEnable() override;
    void OnDisable() override;

    STRIKE_REFLECT(CharacterController, Collider) {
        r.Field("center", &CharacterController::center);
        r.Field("radius", &CharacterController::radius);
        r.Field("height", &CharacterController::height);
        r.Field("stepOffset", &CharacterController::stepOffset);
        r.Field("slopeLimit", &CharacterController::slopeLimit);
        r.Field("skinWidth", &CharacterController::skinWidth);
        r.Field("minMoveDistance", &CharacterController::minMoveDistance);
    }

private:
    CollisionFlags flags_ = CollisionFlags::None;
    Vector3 velocity_;
    bool inactiveLogged_ = false;
};

} // namespace engine
