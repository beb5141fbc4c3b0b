#include "engine/physics/CharacterController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/WorldImpl.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
using physics::ColliderEntry;
using physics::SweepHit;
using physics::WorldImpl;

constexpr float kGap = 0.002f;      // kept between the swept capsule and what it meets
constexpr float kProbe = 0.01f;     // ground looked for below the feet after every move
constexpr float kStepSlack = 0.01f; // a step exactly stepOffset high still counts
constexpr int kSlideIterations = 4;
constexpr int kDepenetrations = 4;

struct Mover {
    WorldImpl& world;
    const ColliderEntry& self;
    const btCapsuleShape& capsule;
    float cosSlope;

    bool Walkable(Vector3 n) const { return n.y >= cosSlope - 1e-4f; }

    // Sweeps along motion, sliding along what it meets; walls and steep slopes block it sideways.
    Vector3 Slide(Vector3 pos, Vector3 motion, CollisionFlags& flags) const {
        for (int i = 0; i < kSlideIterations; ++i) {
            const float length = motion.magnitude();
            if (length < 1e-5f) break;
            SweepHit hit;
            if (!world.Sweep(self, capsule, pos, pos + motion, hit)) return pos + motion;
            const float travel = std::max(0.0f, hit.distance - kGap);
            pos += motion * (travel / length);
            Vector3 n = hit.normal;
            flags |= Walkable(n) ? CollisionFlags::Below : CollisionFlags::Sides;
            const Vector3 rest = motion * (1.0f - travel / length);
            if (!Walkable(n)) {
                n.y = 0;
                const float m = n.magnitude();
                if (m < 1e-4f) break;
                n = n / m;
            }
            motion = rest - n * Vector3::Dot(rest, n);
        }
        return pos;
    }

    // Whether the surface under a contact can be stood on. A contact on the edge of a step has a
    // slanted normal, so the surface just beyond the contact (away from the capsule) decides.
    bool GroundWalkable(const SweepHit& ground, Vector3 capsuleCentre) const {
        if (Walkable(ground.normal)) return true;
        Vector3 outward = ground.point - capsuleCentre;
        outward.y = 0;
        outward = outward.normalized() * 0.01f;
        const Vector3 from = ground.point + outward + Vector3{0, 0.05f, 0};
        Vector3 n;
        return world.SolidRay(self, from, from - Vector3{0, 0.1f, 0}, n) && Walkable(n);
    }
};

} // namespace

ColliderShape CharacterController::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = 1;
    return s;
}

void CharacterController::OnEnable() {
    Collider::OnEnable();
    inactiveLogged_ = false;
}

void CharacterController::OnDisable() {
    Collider::OnDisable();
    flags_ = CollisionFlags::None;
    velocity_ = Vector3::zero();
}

CollisionFlags CharacterController::Move(Vector3 motion) {
    WorldImpl* world = WorldImpl::active;
    ColliderEntry* e = entry();
    if (!world || !e) {
        if (!inactiveLogged_) {
            Log::Error("CharacterController.Move called on inactive controller " + gameObject()->path());
            inactiveLogged_ = true;
        }
        return CollisionFlags::None;
    }
    if (!physics::Finite(motion)) {
        Log::Error("CharacterController.Move of " + gameObject()->path() + ": motion is not a number");
        return CollisionFlags::None;
    }
    world->Flush();
    if (e->mode != ColliderEntry::Mode::Own) return CollisionFlags::None; // refused when built (logged)

    Transform* t = transform();
    const Vector3 scale = t->lossyScale();
    const float r = radius * std::max(std::fabs(scale.x), std::fabs(scale.z));
    const float h = std::max(height * std::fabs(scale.y), 2.0f * r);
    const float skin = std::max(0.0f, skinWidth);
    // The swept capsule is the controller's grown by its skin.
    btCapsuleShape capsule(r + skin, h - 2.0f * r);
    const Mover mover{*world, *e, capsule, std::cos(std::clamp(slopeLimit, 0.0f, 180.0f) * Mathf::Deg2Rad)};

    const Vector3 start = t->position();
    const Vector3 offset = t->TransformPoint(center) - start;
    Vector3 pos = start + offset;
    for (int i = 0; i < kDepenetrations; ++i) {
        Vector3 push;
        if (!world->Penetration(*e, capsule, pos, push)) break;
        pos += push + push.normalized() * kGap;
    }
    const Vector3 origin = pos;
    const float feet = origin.y - h * 0.5f - skin; // bottom of the swept capsule

    float vertical = motion.y;
    Vector3 horizontal{motion.x, 0, motion.z};
    if (motion.magnitude() < std::max(0.0f, minMoveDistance)) {
        vertical = 0;
        horizontal = Vector3::zero();
    }
    const float step = std::clamp(stepOffset, 0.0f, h);
    bool stepping = step > 0 && isGrounded() && horizontal.sqrMagnitude() > 0 && vertical <= 0;

    CollisionFlags flags = CollisionFlags::None;
    for (int attempt = 0; attempt < 2; ++attempt) {
        flags = CollisionFlags::None;
        pos = origin;
        // Up: the upward part of the motion, then the step height.
        const float rise = std::max(0.0f, vertical);
        const float lift = stepping ? step + kStepSlack : 0.0f;
        float raised = 0;
        if (rise + lift > 0) {
            float travel = rise + lift;
            SweepHit hit;
            if (world->Sweep(*e, capsule, pos, pos + Vector3{0, travel, 0}, hit)) {
                travel = std::max(0.0f, hit.distance - kGap);
                if (travel < rise) flags |= CollisionFlags::Above;
            }
            pos.y += travel;
            raised = std::max(0.0f, travel - rise);
        }
        pos = mover.Slide(pos, horizontal, flags);
        // Lifted under a low ceiling, the capsule may scrape it and get less far than it would on
        // the level: then it is no step either.
        if (raised > 0 && attempt == 0) {
            const Vector3 covered{pos.x - origin.x, 0, pos.z - origin.z};
            if (covered.sqrMagnitude() < horizontal.sqrMagnitude() * 0.81f) {
                CollisionFlags level = CollisionFlags::None;
                const Vector3 flat = mover.Slide(origin, horizontal, level);
                const Vector3 flatCovered{flat.x - origin.x, 0, flat.z - origin.z};
                if (flatCovered.sqrMagnitude() > covered.sqrMagnitude() + 1e-8f) {
                    stepping = false;
                    continue;
                }
            }
        }
        // Down: back by the step height, then the downward part of the motion, then a little probe.
        const float drop = raised + std::max(0.0f, -vertical);
        SweepHit ground;
        if (world->Sweep(*e, capsule, pos, pos - Vector3{0, drop + kProbe, 0}, ground)) {
            pos.y -= std::max(0.0f, ground.distance - kGap);
            if (ground.normal.y > 0) flags |= CollisionFlags::Below;
            // A step higher than stepOffset (met on its edge), or onto something too steep to stand
            // on, is no step: move again without stepping.
            const bool tooHigh = ground.point.y > feet + step + kStepSlack;
            if (raised > 0 && pos.y > origin.y + kGap && (tooHigh || !mover.GroundWalkable(ground, pos))) {
                stepping = false;
                continue;
            }
        } else {
            pos.y -= drop;
        }
        break;
    }

    const Vector3 moved = pos - offset;
    if (!physics::Same(moved, start)) t->SetPosition(moved);
    e->lastPosition = t->position();
    e->lastRotation = t->rotation();
    e->object->setWorldTransform(physics::ShapePose(*this, e->built));
    world->world.updateSingleAabb(e->object.get());
    const float dt = Time::deltaTime();
    velocity_ = dt > 0 ? (e->lastPosition - start) / dt : Vector3::zero();
    flags_ = flags;
    return flags;
}

} // namespace engine
