/*
 * Links a collider to its entry in the active physics world. Enabling adds it, disabling removes
 * it, and destruction makes the world drop what it still holds. The getters flush the world first
 * and then read the entry, so they reflect pending changes. Shape equality tells a changed shape
 * from the one already built.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WorldImpl.h"

#include <bit>

namespace engine {
namespace {
// Plain float equality would make a NaN differ from itself and look like a change at every
// comparison. In exchange, 0.0 and -0.0 count as different.
bool Bits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool Bits(Vector3 a, Vector3 b) { return Bits(a.x, b.x) && Bits(a.y, b.y) && Bits(a.z, b.z); }
} // namespace

// Mesh vectors are compared by address, not content; version, data pointers and counts reveal a
// replaced mesh.
bool operator==(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && Bits(a.center, b.center) && Bits(a.size, b.size) && Bits(a.radius, b.radius) &&
           Bits(a.height, b.height) && a.direction == b.direction && a.vertices == b.vertices &&
           a.triangles == b.triangles && a.meshVersion == b.meshVersion && a.vertexData == b.vertexData &&
           a.triangleData == b.triangleData && a.vertexCount == b.vertexCount && a.triangleCount == b.triangleCount;
}

Collider::Collider() = default;

Collider::~Collider() {
    // A switched-off collider may have only idle_, so both pointers are tested.
    if ((entry_ || idle_) && physics::WorldImpl::active) physics::WorldImpl::active->ForgetCollider(this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->impl().AddCollider(this);
}

void Collider::OnDisable() {
    if (entry_ && physics::WorldImpl::active) physics::WorldImpl::active->RemoveCollider(this);
}

void Collider::OnDestroy() {
    if (physics::WorldImpl::active) physics::WorldImpl::active->OnColliderDestroyed(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (entry_ && physics::WorldImpl::active) physics::WorldImpl::active->Flush();
    // entry_->body is read only after the flush, which may change it.
    return entry_ && entry_->body ? entry_->body->rb : nullptr;
}

bool Collider::inWorld() const {
    if (entry_ && physics::WorldImpl::active) physics::WorldImpl::active->Flush();
    return entry_ && entry_->inWorld();
}

Bounds Collider::bounds() const {
    if (entry_ && physics::WorldImpl::active) physics::WorldImpl::active->Flush();
    if (!entry_ || !entry_->inWorld()) return {transform()->position(), Vector3::zero()};
    btTransform pose = physics::ShapePose(*this, entry_->built);
    // A child shape has no object pose of its own: applied right to left, inBody places it,
    // principal is undone, then the body's current pose applies.
    if (entry_->mode == physics::ColliderEntry::Mode::Child && entry_->body->body)
        pose = entry_->body->body->getWorldTransform() * entry_->body->principal.inverse() * entry_->inBody;
    else if (entry_->object) pose = entry_->object->getWorldTransform();
    btVector3 lo, hi;
    entry_->shape->getAabb(pose, lo, hi);
    return Bounds::FromMinMax(physics::FromBt(lo), physics::FromBt(hi));
}

} // namespace engine
