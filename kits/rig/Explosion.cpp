/*
 * Turns a blast at a point into hits on the things around it. Blast reports the noise, collects
 * colliders in reach, maps each to its Damageable through FindDamageable, keeps the nearest point
 * for each, and only then deals damage scaled by DamageAt. Collecting and dealing are separate
 * passes, so what a hit changes in the world cannot alter this blast's target list or distances.
 */
#include "kits/rig/Explosion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "kits/rig/Damageable.h"
#include "kits/rig/Noise.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kits::rig {
using engine::Vector3;

// Climbs from the object itself to the root and skips components already marked destroyed.
Damageable* Explosion::FindDamageable(const engine::GameObject* object) {
    for (const engine::Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            if (c->IsDestroyed()) continue;
            if (auto* d = dynamic_cast<Damageable*>(c.get())) return d;
        }
    }
    return nullptr;
}

// With radius 6 and damage 100, a distance of 1.5 leaves a share of 0.75, so 75 points. The
// negated test also turns away a NaN radius.
int32_t Explosion::DamageAt(const ExplosionSettings& settings, float distance) {
    if (!(settings.radius > 0) || distance >= settings.radius) return 0;
    const float share = 1.0f - std::max(0.0f, distance) / settings.radius;
    return static_cast<int32_t>(std::lround(static_cast<float>(settings.damage) * share));
}

int Explosion::Blast(Vector3 centre, const ExplosionSettings& settings, engine::Component* source) {
    // Comes before the radius check, so a blast that can hurt nothing is still heard.
    Noise::Made()(centre, settings.noiseRadius, nullptr);
    if (!(settings.radius > 0)) return 0;
    // On the stack: a Damageable may set off another blast while this one is handing out damage.
    std::array<engine::Collider*, kMaxColliders> colliders{};
    const int found = engine::Physics::OverlapSphereNonAlloc(centre, settings.radius, colliders, settings.layerMask,
                                                             engine::QueryTriggerInteraction::Ignore);
    struct Target {
        Damageable* damageable;
        float distance;
        Vector3 point;
    };
    std::array<Target, kMaxColliders> targets{};
    int count = 0;
    // Null when the source takes no damage itself; then no target is skipped.
    auto* self = dynamic_cast<Damageable*>(source);
    for (int i = 0; i < found; ++i) {
        engine::Collider* collider = colliders[static_cast<size_t>(i)];
        Damageable* d = FindDamageable(collider->gameObject());
        if (!d || d == self) continue;
        const engine::Bounds b = collider->bounds();
        // Clamps the centre to the collider's bounding box. A centre inside the box gives distance
        // 0 and full damage; for round or rotated shapes the box may be nearer than the surface.
        const Vector3 point = Vector3::Min(Vector3::Max(centre, b.min()), b.max());
        const float distance = Vector3::Distance(centre, point);
        auto same =
            std::find_if(targets.begin(), targets.begin() + count, [d](const Target& t) { return t.damageable == d; });
        if (same != targets.begin() + count) {
            if (distance < same->distance) *same = {d, distance, point};
            continue;
        }
        // Cannot overflow: each collider adds at most one target and both arrays have the same
        // size.
        targets[static_cast<size_t>(count++)] = {d, distance, point};
    }
    int damaged = 0;
    for (int i = 0; i < count; ++i) {
        const Target& t = targets[static_cast<size_t>(i)];
        DamageHit hit;
        hit.amount = DamageAt(settings, t.distance);
        // Rounding can leave nothing just inside the edge: at radius 6 and damage 100, a target at
        // 5.99 gets 0, so it is neither hit nor counted.
        if (hit.amount <= 0) continue;
        hit.attackerType = AttackerType::None;
        hit.source = source;
        hit.ragdollForce = settings.ragdollForce;
        hit.point = t.point;
        t.damageable->TakeDamage(hit);
        ++damaged;
    }
    return damaged;
}

} // namespace kits::rig
