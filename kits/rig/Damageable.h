#pragma once
#include "engine/math/Vector3.h"

#include <cstdint>

namespace engine {
class Component;
class Transform;
} // namespace engine

namespace kits::rig {

// Who dealt a hit: the player's weapons, an enemy agent, or the world (explosions, kill areas).
enum class AttackerType : uint8_t { None = 0, Player = 1, AI = 2 };

// One hit handed to whatever can take damage. Amounts are whole numbers, as the game counts health.
struct DamageHit {
    int amount = 0;
    AttackerType attackerType = AttackerType::None;
    engine::Transform* attacker = nullptr; // who fired, if anyone
    engine::Component* source = nullptr;   // the attacking agent or prop, if any
    int ragdollForce = 0;                  // push given to a body that dies of this hit
    bool critical = false;                 // a head shot
    engine::Vector3 point;                 // where it landed, in world space
};

// Implemented by components that take hits from the rig's weapons and props, from explosions and
// from enemy agents: body parts of agents, the player's damage entry, shootable props. Found on
// the object a ray or an overlap touched, or on one of its parents.
class Damageable {
public:
    virtual void TakeDamage(const DamageHit& hit) = 0;

protected:
    ~Damageable() = default;
};

} // namespace kits::rig
