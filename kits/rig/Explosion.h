#pragma once
#include "engine/content/Reflect.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

#include <cstdint>

namespace engine {
class Component;
class GameObject;
} // namespace engine

namespace kits::rig {

class Damageable;

// How hard and how far a prop's blast reaches.
struct ExplosionSettings {
    float radius = 6;           // metres; nothing beyond it is touched
    int32_t damage = 100;       // at the centre, falling linearly to nothing at `radius`
    int32_t ragdollForce = 100; // push given to a body that dies of the blast
    engine::LayerMask layerMask = engine::Physics::AllLayers;
    float noiseRadius = 60; // how far enemies hear it

    STRIKE_RECORD(ExplosionSettings) {
        r.Field("radius", &ExplosionSettings::radius);
        r.Field("damage", &ExplosionSettings::damage);
        r.Field("ragdollForce", &ExplosionSettings::ragdollForce);
        r.Field("layerMask", &ExplosionSettings::layerMask);
        r.Field("noiseRadius", &ExplosionSettings::noiseRadius);
    }
};

class Explosion {
public:
    // Colliders a blast looks at; a crowd beyond this is not all seen.
    static constexpr int kMaxColliders = 64;

    // Damages every Damageable on or above a collider within the radius once (a body of several
    // colliders under one Damageable counts once), by its nearest collider: full damage at the
    // centre, none at the edge. `source` (the exploding prop) is never damaged by itself. Reports
    // the noise. Returns how many were damaged.
    static int Blast(engine::Vector3 centre, const ExplosionSettings& settings, engine::Component* source);

    // The Damageable on this object or the nearest of its parents; null when none has one.
    static Damageable* FindDamageable(const engine::GameObject* object);
    // Damage at a distance from the centre, rounded to the nearest whole point.
    static int32_t DamageAt(const ExplosionSettings& settings, float distance);
};

} // namespace kits::rig
