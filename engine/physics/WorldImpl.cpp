/*
 * Keeps Bullet's world in line with the engine's colliders and rigid bodies and advances it.
 * Changes only queue an entry; Flush gives queued colliders an owner and a shape, then rebuilds
 * the bodies affected. Step is the main path: Sync looks for changes made by code, PreStep hands
 * over gathered forces, Bullet simulates, PostStep writes transforms back, and contacts become
 * events. Entries of switched-off components wait in idle lists so that pooled objects return
 * cheaply. Bullet's hooks are global functions, so they reach the world through the active
 * pointer.
 */
#include "engine/physics/WorldImpl.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Log.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <cstdio>

namespace engine::physics {
namespace {

constexpr float kDefaultFriction = 0.6f;
constexpr float kMaxBoxMargin = 0.04f;

bool NonZero(Vector3 v) { return v.x != 0 || v.y != 0 || v.z != 0; }

// Layers outside 0 to 31 count as layer 0, which keeps the later bit shifts within 32 bits.
int LayerOf(const GameObject* go) {
    const int l = go->layer();
    return l >= 0 && l < 32 ? l : 0;
}

// Decides which mode wins when two materials disagree: the higher rank. Average against Maximum
// gives Maximum.
int Rank(PhysicMaterialCombine m) {
    switch (m) {
    case PhysicMaterialCombine::Average: return 0;
    case PhysicMaterialCombine::Minimum: return 1;
    case PhysicMaterialCombine::Multiply: return 2;
    case PhysicMaterialCombine::Maximum: return 3;
    }
    return 0;
}

// Picks one mode for the pair and applies it. Frictions 0.6 and 0.4 give 0.5 with Average on both
// sides, but 0.24 if either side says Multiply and neither says Maximum.
btScalar Combine(btScalar a, btScalar b, int modeA, int modeB) {
    const auto ma = static_cast<PhysicMaterialCombine>(modeA), mb = static_cast<PhysicMaterialCombine>(modeB);
    switch (Rank(ma) >= Rank(mb) ? ma : mb) {
    case PhysicMaterialCombine::Minimum: return std::min(a, b);
    case PhysicMaterialCombine::Multiply: return a * b;
    case PhysicMaterialCombine::Maximum: return std::max(a, b);
    case PhysicMaterialCombine::Average: break;
    }
    return (a + b) * btScalar(0.5);
}

// Friction combine mode in user index 2, bounce combine mode in user index 3.
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return Combine(a->getFriction(), b->getFriction(), a->getUserIndex2(), b->getUserIndex2());
}
btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return Combine(a->getRestitution(), b->getRestitution(), a->getUserIndex3(), b->getUserIndex3());
}

// Child shapes of compound bodies carry their collider: per-child layers and ignore pairs.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    const WorldImpl* w = WorldImpl::active;
    auto* a = static_cast<const ColliderEntry*>(s0->getUserPointer());
    auto* b = static_cast<const ColliderEntry*>(s1->getUserPointer());
    // Shapes without an entry are let through; only known collider pairs are judged here.
    return !w || !a || !b || w->MayTouch(*a, *b);
}

// Without a material the object gets the default friction, no bounce and averaging. The modes
// travel in the user indexes because Bullet passes only the two objects to the combine callbacks.
void SetMaterial(btCollisionObject& o, const PhysicMaterial* m) {
    o.setFriction(m ? m->dynamicFriction : kDefaultFriction);
    o.setRestitution(m ? m->bounciness : 0.0f);
    o.setUserIndex2(static_cast<int>(m ? m->frictionCombine : PhysicMaterialCombine::Average));
    o.setUserIndex3(static_cast<int>(m ? m->bounceCombine : PhysicMaterialCombine::Average));
}

std::string Text(Vector3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
    return buf;
}

const char* KindName(const ColliderEntry& e) {
    if (e.controller) return "CharacterController";
    switch (e.built.kind) {
    case ColliderShape::Kind::Box: return "BoxCollider";
    case ColliderShape::Kind::Sphere: return "SphereCollider";
    case ColliderShape::Kind::Capsule: return "CapsuleCollider";
    case ColliderShape::Kind::Mesh: return "MeshCollider";
    }
    return "Collider";
}

// Makes the Bullet shape for the collider's description at the given world scale.
bool BuildShape(ColliderEntry& e, const ColliderShape& d, Vector3 scale, std::string& error) {
    // Mirrored scales are made positive for box, sphere and capsule; the mesh case uses the signed
    // scale so its vertices are really mirrored.
    const Vector3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    switch (d.kind) {
    case ColliderShape::Kind::Box: {
        const Vector3 half = Vector3::Scale(d.size, s) * 0.5f;
        // Written as "not greater than zero" so that NaN fails the test too.
        if (!Finite(half) || !(half.x > 0) || !(half.y > 0) || !(half.z > 0)) {
            error = "has a degenerate size " + Text(d.size) + " at scale " + Text(scale);
            return false;
        }
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        const float minHalf = std::min({half.x, half.y, half.z});
        // Keeps the rounding margin small against thin boxes: a half extent of 0.5 gets 0.04, one
        // of 0.05 gets 0.01. The box keeps its outer size.
        box->setMargin(std::min(kMaxBoxMargin, minHalf * 0.2f));
        e.volume = 8.0f * half.x * half.y * half.z;
        e.innerRadius = minHalf;
        e.shape = std::move(box);
        return true;
    }
    case ColliderShape::Kind::Sphere: {
        // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1, 2, 1)
        // becomes 1.
        const float r = d.radius * std::max({s.x, s.y, s.z});
        if (!std::isfinite(r) || !(r > 0)) {
            error = "has a degenerate radius " + std::to_string(d.radius);
            return false;
        }
        e.shape = std::make_unique<btSphereShape>(r);
        e.volume = 4.18879f * r * r * r;
        e.innerRadius = r;
        return true;
    }
    case ColliderShape::Kind::Capsule: {
        if (d.direction < 0 || d.direction > 2) {
            error = "has direction " + std::to_string(d.direction) + " (0, 1 or 2 expected)";
            return false;
        }
        const int axis = d.direction;
        const float along = s[axis];
        // The radius follows the larger of the two axes across the capsule; the height follows the
        // axis along it.
        const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        const float r = d.radius * across;
        if (!std::isfinite(r) || !(r > 0) || !std::isfinite(d.height) || d.height < 0) {
            error = "has a degenerate radius " + std::to_string(d.radius) + " or height " + std::to_string(d.height);
            return false;
        }
        // Height includes both round ends, while Bullet wants only the straight part. Height 2 and
        // radius 0.5 leave a cylinder of 1; height 0.5 is raised to 1 and leaves 0, a plain
        // sphere.
        const float h = std::max(d.height * along, 2.0f * r);
        const float cylinder = h - 2.0f * r;
        if (axis == 0) e.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (axis == 1) e.shape = std::make_unique<btCapsuleShape>(r, cylinder);
        else e.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        e.volume = 3.14159265f * r * r * cylinder + 4.18879f * r * r * r;
        e.innerRadius = r;
        return true;
    }
    case ColliderShape::Kind::Mesh: {
        static const std::vector<Vector3> kNoVertices;
        static const std::vector<int32_t> kNoTriangles;
        const auto& verts = d.vertices ? *d.vertices : kNoVertices;
        const auto& tris = d.triangles ? *d.triangles : kNoTriangles;
        if (verts.empty() || tris.empty()) {
            error = "has no triangles";
            return false;
        }
        if (tris.size() % 3 != 0) {
            error = "has " + std::to_string(tris.size()) + " triangle indices, not a multiple of 3";
            return false;
        }
        // Bullet reads the vertices through these indices without checking them, so a bad one must
        // be stopped here.
        for (int32_t i : tris)
            if (i < 0 || static_cast<size_t>(i) >= verts.size()) {
                error = "has triangle index " + std::to_string(i) + " outside its " + std::to_string(verts.size()) +
                        " vertices";
                return false;
            }
        e.meshVertices.clear();
        e.meshVertices.reserve(verts.size() * 3);
        for (Vector3 v : verts) {
            if (!Finite(v)) {
                error = "has a vertex that is not a number";
                return false;
            }
            const Vector3 w = Vector3::Scale(v, scale);
            e.meshVertices.insert(e.meshVertices.end(), {w.x, w.y, w.z});
        }
        e.meshIndices.assign(tris.begin(), tris.end());
        btIndexedMesh mesh;
        mesh.m_numTriangles = static_cast<int>(tris.size() / 3);
        // Bullet keeps these pointers and does not copy the data. The entry's vertex and index
        // vectors must therefore stay unchanged for as long as the shape lives.
        mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(e.meshIndices.data());
        mesh.m_triangleIndexStride = 3 * sizeof(int);
        mesh.m_numVertices = static_cast<int>(verts.size());
        mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(e.meshVertices.data());
        mesh.m_vertexStride = 3 * sizeof(btScalar);
        mesh.m_indexType = PHY_INTEGER;
        mesh.m_vertexType = PHY_FLOAT;
        e.meshArray = std::make_unique<btTriangleIndexVertexArray>();
        e.meshArray->addIndexedMesh(mesh, PHY_INTEGER);
        e.shape = std::make_unique<btBvhTriangleMeshShape>(e.meshArray.get(), true);
        // A mesh has no volume or inner radius to offer; Resolve refuses meshes on rigid bodies,
        // so neither is used for mass or sweeping.
        e.volume = 0;
        e.innerRadius = 0;
        return true;
    }
    }
    error = "has an unknown shape";
    return false;
}

// Removes in constant time by moving the last element into the gap and correcting its index. In a
// list of four, removing index 1 puts the former index 3 there. The order changes, and the removed
// entry is freed.
template <class T, class P>
void SwapRemove(std::vector<std::unique_ptr<T>>& list, P* item) {
    const size_t i = item->index;
    if (i + 1 != list.size()) {
        list[i] = std::move(list.back());
        list[i]->index = i;
    }
    list.pop_back();
}

// Moves the item to the end of another list.
template <class T, class P>
void MoveTo(std::vector<std::unique_ptr<T>>& from, std::vector<std::unique_ptr<T>>& to, P* item) {
    // Ownership is taken out first, so SwapRemove only drops an empty slot and the entry keeps its
    // address.
    std::unique_ptr<T> kept = std::move(from[item->index]);
    SwapRemove(from, item);
    kept->index = to.size();
    to.push_back(std::move(kept));
}

} // namespace

ColliderEntry::ColliderEntry(Collider* c)
    : PhysObject(Kind::Collider),
      collider(c),
      id(c->GetInstanceID()),
      controller(dynamic_cast<CharacterController*>(c)) {
    inBody.setIdentity();
}

// Stores the instance id beside the component pointer and starts with a principal frame equal to
// the body's own.
BodyEntry::BodyEntry(Rigidbody* r) : PhysObject(Kind::Body), rb(r), id(r->GetInstanceID()) { principal.setIdentity(); }

// Bullet asks this before it keeps a pair of overlapping boxes. Objects without an entry fall back
// to Bullet's usual group and mask test.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    auto* a = o0 ? static_cast<const PhysObject*>(o0->getUserPointer()) : nullptr;
    auto* b = o1 ? static_cast<const PhysObject*>(o1->getUserPointer()) : nullptr;
    if (!a || !b)
        return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) &&
               (p1->m_collisionFilterGroup & p0->m_collisionFilterMask);
    // A spare body has no filter bits: it waits out of every pair.
    if (p0->m_collisionFilterGroup == 0 || p1->m_collisionFilterGroup == 0) return false;
    return world_.NeedsPair(a, b);
}

// ---- lifetime --------------------------------------------------------------------------------

WorldImpl::WorldImpl() {
    active = this;
    // Bullet now refreshes bounding boxes of active objects only. Code that moves a sleeping or
    // static object must call updateSingleAabb itself.
    world.setForceUpdateAllAabbs(false);
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.getDispatchInfo().m_deterministicOverlappingPairs = true;
    // These hooks are shared by the whole process and receive no world, which is why
    // ChildPairAllowed goes through the active pointer.
    gCompoundChildShapePairCallback = ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = ChildPairAllowed;
    gCalculateCombinedFrictionCallback = CombinedFriction;
    gCalculateCombinedRestitutionCallback = CombinedRestitution;
    gravity = Physics::gravity();
    world.setGravity(ToBt(gravity));
    // Starting capacities, not limits: they spare the first steps from growing the lists.
    colliders.reserve(256);
    bodies.reserve(64);
    dirtyColliders.reserve(256);
    dirtyBodies.reserve(64);
    syncScratch.reserve(64);
    contacts.reserve(1024);
    pairs.reserve(512);
    previousPairs.reserve(512);
    events.reserve(256);
    pointsScratch.reserve(64);
    idleColliders.reserve(256);
    idleBodies.reserve(64);
    solidScratch.reserve(16);
    massScratch.reserve(16);
}

// Bullet objects leave the world before the entries and shapes they point at are freed. Back
// pointers are cleared so that components which outlive the simulation do not reach into freed
// entries.
WorldImpl::~WorldImpl() {
    for (auto& b : bodies) {
        DropBodyObjects(b.get());
        b->rb->entry_ = nullptr;
    }
    for (auto& b : idleBodies) {
        DropBodyObjects(b.get());
        b->rb->idle_ = nullptr;
    }
    for (auto& e : colliders) {
        RemoveObject(e.get());
        e->collider->entry_ = nullptr;
    }
    for (auto& e : idleColliders) e->collider->idle_ = nullptr;
    bodies.clear();
    idleBodies.clear();
    colliders.clear();
    idleColliders.clear();
    gCompoundChildShapePairCallback = nullptr;
    gCompoundCompoundChildShapePairCallback = nullptr;
    gCalculateCombinedFrictionCallback = nullptr;
    gCalculateCombinedRestitutionCallback = nullptr;
    if (active == this) active = nullptr;
}

// ---- membership ------------------------------------------------------------------------------

void WorldImpl::Queue(ColliderEntry* e) {
    // The flag keeps an entry in the list at most once, however many changes arrive before the
    // next Flush.
    if (e->queued) return;
    e->queued = true;
    dirtyColliders.push_back(e);
}

void WorldImpl::Queue(BodyEntry* b) {
    if (b->queued) return;
    b->queued = true;
    dirtyBodies.push_back(b);
}

// Blanks the slot instead of erasing it, so the other positions stay put; Flush skips null slots.
void WorldImpl::DropQueued(ColliderEntry* e) {
    if (!e->queued) return;
    for (auto& q : dirtyColliders)
        if (q == e) q = nullptr;
    e->queued = false;
}

// Adding twice does nothing. A new collider gets only an entry here; its shape and Bullet object
// come with the next Flush.
void WorldImpl::AddCollider(Collider* c) {
    if (c->entry_) return;
    if (ColliderEntry* idle = c->idle_) {
        // Back from being switched off: its entry and shape are still here.
        c->idle_ = nullptr;
        MoveTo(idleColliders, colliders, idle);
        c->entry_ = idle;
        Queue(idle);
        return;
    }
    auto e = std::make_unique<ColliderEntry>(c);
    e->index = colliders.size();
    c->entry_ = e.get();
    Queue(e.get());
    colliders.push_back(std::move(e));
}

// Takes the collider out of the queue, its body, Bullet's world and the touching pairs, in that
// order, before the entry is freed or shelved. Its touching pairs end without an exit event.
void WorldImpl::RemoveCollider(Collider* c) {
    ColliderEntry* e = c->entry_;
    if (!e) return;
    DropQueued(e);
    Detach(e);
    RemoveObject(e);
    ForgetPairs(e);
    c->entry_ = nullptr;
    // A mesh is not shelved, since Resolve would build its shape again anyway.
    if (c->IsDestroyed() || e->built.kind == ColliderShape::Kind::Mesh) {
        SwapRemove(colliders, e);
        return;
    }
    // Switched off: kept for its return (pooled objects come and go many times a second).
    e->mode = ColliderEntry::Mode::Unbuilt;
    c->idle_ = e;
    MoveTo(colliders, idleColliders, e);
}

// RemoveCollider may have shelved the entry instead of freeing it, so the idle pointer is looked
// at afterwards.
void WorldImpl::ForgetCollider(Collider* c) {
    if (c->entry_) RemoveCollider(c);
    if (ColliderEntry* idle = c->idle_) {
        c->idle_ = nullptr;
        SwapRemove(idleColliders, idle);
    }
}

// Colliders below an added body may change hands.
void WorldImpl::QueueCollidersBelow(GameObject* go) {
    // Goes through the whole subtree, even below other rigid bodies; Resolve works out the nearest
    // owner of each collider again.
    for (const auto& comp : go->components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->entry_) Queue(c->entry_);
    for (Transform* child : go->transform()->children()) QueueCollidersBelow(child->gameObject());
}

// The entry is set at once, so colliders resolved in the next Flush can already find this body as
// their owner.
void WorldImpl::AddBody(Rigidbody* rb) {
    if (rb->entry_) return;
    if (BodyEntry* idle = rb->idle_) {
        rb->idle_ = nullptr;
        MoveTo(idleBodies, bodies, idle);
        rb->entry_ = idle;
        Queue(idle);
        QueueCollidersBelow(rb->gameObject());
        return;
    }
    auto b = std::make_unique<BodyEntry>(rb);
    b->index = bodies.size();
    rb->entry_ = b.get();
    Queue(b.get());
    bodies.push_back(std::move(b));
    QueueCollidersBelow(rb->gameObject());
}

void WorldImpl::RemoveBody(Rigidbody* rb) {
    BodyEntry* b = rb->entry_;
    if (!b) return;
    if (b->queued)
        for (auto& q : dirtyBodies)
            if (q == b) q = nullptr;
    b->queued = false;
    // Must come before the velocities are cleared below, because it saves the Bullet body's motion
    // into them.
    RemoveBodyObject(b);
    // The colliders lose their link and are queued. At the next Flush they join a body further up
    // or stand on their own.
    for (ColliderEntry* c : b->colliders) {
        RemoveObject(c);
        c->body = nullptr;
        c->mode = ColliderEntry::Mode::Unbuilt;
        Queue(c);
    }
    b->colliders.clear();
    rb->entry_ = nullptr;
    // A body switched back on starts at rest.
    rb->velocity_ = rb->angularVelocity_ = Vector3::zero();
    rb->force_ = rb->impulse_ = rb->torque_ = rb->angularImpulse_ = Vector3::zero();
    rb->angularAcceleration_ = rb->angularVelocityChange_ = Vector3::zero();
    if (rb->IsDestroyed()) {
        DropBodyObjects(b);
        SwapRemove(bodies, b);
        return;
    }
    rb->idle_ = b;
    // The entry is shelved together with its parked Bullet body, if it has one, ready for AddBody.
    MoveTo(bodies, idleBodies, b);
}

void WorldImpl::ForgetBody(Rigidbody* rb) {
    if (BodyEntry* b = rb->entry_) {
        RemoveBody(rb);
        // RemoveBody keeps a body that is not yet marked destroyed.
        if (rb->idle_ == b) {
            rb->idle_ = nullptr;
            DropBodyObjects(b);
            SwapRemove(idleBodies, b);
        }
        return;
    }
    if (BodyEntry* idle = rb->idle_) {
        rb->idle_ = nullptr;
        DropBodyObjects(idle);
        SwapRemove(idleBodies, idle);
    }
}

// Ignored pairs are stored by instance id and outlast switching off; they end only here or through
// SetIgnore.
void WorldImpl::OnColliderDestroyed(Collider* c) {
    if (ignored.empty()) return;
    const uint64_t id = c->GetInstanceID();
    std::erase_if(ignored, [id](const PairKey& k) { return k.a == id || k.b == id; });
}

void WorldImpl::Detach(ColliderEntry* e) {
    BodyEntry* b = e->body;
    if (!b) return;
    if (e->mode == ColliderEntry::Mode::Child) {
        // The compound still points at this shape: take the body out until it is rebuilt.
        RemoveBodyObject(b);
        Queue(b);
    }
    // A collider with its own object is only unlinked; the body's shape does not contain it.
    std::erase(b->colliders, e);
    e->body = nullptr;
}

void WorldImpl::RemoveObject(ColliderEntry* e) {
    if (e->object) {
        world.removeCollisionObject(e->object.get());
        e->object.reset();
    }
}

// Takes the live body out, saving its velocity so that Rebuild can restore it. A body made of one
// shape or none is parked as the spare; a compound one is removed, and so is one that already has
// a spare. Calling it without a live body does nothing.
void WorldImpl::RemoveBodyObject(BodyEntry* b) {
    if (!b->body) return;
    // Kept for the rebuilt body; a kinematic body has no motion of its own to keep.
    b->rb->velocity_ = b->kinematic ? Vector3::zero() : FromBt(b->body->getLinearVelocity());
    b->rb->angularVelocity_ = b->kinematic ? Vector3::zero() : FromBt(b->body->getAngularVelocity());
    if (b->compound || b->spare) {
        world.removeRigidBody(b->body.get());
        b->body.reset();
    } else {
        ParkSpare(*b->body);
        b->spare = std::move(b->body);
        b->spareKinematic = b->kinematic;
    }
    b->compound.reset();
    b->single = nullptr;
}

void WorldImpl::ParkSpare(btRigidBody& body) {
    // Still in Bullet's broad phase (leaving it and coming back would allocate), but with no pairs,
    // no filter bits, no shape of a collider, no motion and no simulation.
    if (btBroadphaseProxy* proxy = body.getBroadphaseHandle())
        world.getPairCache()->removeOverlappingPairsContainingProxy(proxy, &dispatcher);
    ApplyFilter(&body, 0, 0, false);
    // The collider's shape may be freed or rebuilt while the body is parked, so the body must not
    // go on pointing at it.
    body.setCollisionShape(&emptyShape);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.clearForces();
    body.forceActivationState(DISABLE_SIMULATION);
}

// RemoveBodyObject may have just parked the live body, so the spare is removed second.
void WorldImpl::DropBodyObjects(BodyEntry* b) {
    RemoveBodyObject(b);
    if (b->spare) {
        world.removeRigidBody(b->spare.get());
        b->spare.reset();
    }
}

// ---- building --------------------------------------------------------------------------------

void WorldImpl::Flush() {
    // Cheap when nothing waits, so getters can call it freely.
    if (dirtyColliders.empty() && dirtyBodies.empty()) return;
    // Resolving colliders queues their bodies; rebuilding bodies queues nothing.
    for (size_t i = 0; i < dirtyColliders.size(); ++i)
        if (ColliderEntry* e = dirtyColliders[i]) {
            // Cleared before the work, so that a later change can queue the entry again.
            e->queued = false;
            Resolve(e);
        }
    dirtyColliders.clear();
    for (size_t i = 0; i < dirtyBodies.size(); ++i)
        if (BodyEntry* b = dirtyBodies[i]) {
            b->queued = false;
            Rebuild(b);
        }
    dirtyBodies.clear();
}

// Objects outside the broad phase are skipped. With refresh, Bullet makes the proxy anew from the
// bits just stored, so its pairs are judged again.
void WorldImpl::ApplyFilter(btCollisionObject* o, int group, int mask, bool refresh) {
    btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (!proxy) return;
    proxy->m_collisionFilterGroup = group;
    proxy->m_collisionFilterMask = mask;
    if (refresh) world.refreshBroadphaseProxy(o);
}

// Joins the bits of all child shapes: layers 0 and 3 give group 1 | 8 = 9. This is only a coarse
// filter; MayTouch decides for single colliders. A body without child shapes gets 0 and takes part
// in no pairs.
void WorldImpl::BodyFilter(const BodyEntry& b, int& group, int& mask) const {
    group = 0;
    mask = 0;
    for (const ColliderEntry* c : b.colliders)
        if (c->mode == ColliderEntry::Mode::Child) {
            group |= int(1u << c->layer);
            mask |= Physics::GetLayerCollisionMask(c->layer);
        }
}

// Decides afresh what a collider is: part of a body's shape, an object of its own, or refused. Its
// old place is undone first, so it can be called in any state.
void WorldImpl::Resolve(ColliderEntry* e) {
    Collider* c = e->collider;
    // The nearest enabled rigid body at or above the collider owns it (never a controller).
    BodyEntry* owner = nullptr;
    if (!e->controller)
        for (Transform* t = c->transform(); t && !owner; t = t->parent())
            for (const auto& comp : t->gameObject()->components())
                if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->entry_ && !rb->IsDestroyed()) {
                    owner = rb->entry_;
                    break;
                }

    // Leaves the old body before the shape is touched, since that body may still be using it.
    Detach(e);
    RemoveObject(e);
    const ColliderShape desc = c->shape();
    const Vector3 scale = c->transform()->lossyScale();
    // A collider back from being switched off keeps its shape when nothing about it changed.
    const bool keepShape =
        e->shape && desc.kind != ColliderShape::Kind::Mesh && desc == e->built && Same(scale, e->builtScale);
    if (!keepShape) {
        e->shape.reset();
        e->meshArray.reset();
    }
    e->mode = ColliderEntry::Mode::Unbuilt;

    e->built = desc;
    e->builtScale = scale;
    e->builtTrigger = c->isTrigger;
    e->builtMaterial = c->sharedMaterial;
    e->layer = LayerOf(c->gameObject());

    // A bad pose or a mesh on a rigid body is refused before any shape is built.
    std::string error;
    if (!Finite(c->transform()->position()) || !Finite(c->transform()->rotation()))
        error = "has a pose that is not a number";
    else if (owner && e->built.kind == ColliderShape::Kind::Mesh)
        error = "belongs to a rigid body (meshes are static only)";
    if (error.empty() && !keepShape) BuildShape(*e, e->built, e->builtScale, error);
    if (!error.empty()) {
        e->shape.reset();
        // A refused collider keeps its entry and the values it was judged by, so SyncCollider
        // queues it again when its shape, scale, trigger flag, material or layer changes.
        e->mode = ColliderEntry::Mode::Refused;
        Log::Error(std::string(KindName(*e)) + " on " + c->gameObject()->path() + " " + error + ": it gets no physics");
        return;
    }
    // Lets ChildPairAllowed and ColliderOf get from a child shape back to its collider.
    e->shape->setUserPointer(e);

    // Solid colliders become part of the owner's shape. A trigger keeps its own object, because
    // Bullet switches contact response off per object, not per child shape.
    if (owner && !e->trigger()) {
        e->mode = ColliderEntry::Mode::Child;
        e->body = owner;
        owner->colliders.push_back(e);
        // The owner's current shape lacks this collider, so the body is taken out and rebuilt
        // later in the same Flush.
        RemoveBodyObject(owner);
        Queue(owner);
        return;
    }

    e->mode = ColliderEntry::Mode::Own;
    e->body = owner;
    if (owner) owner->colliders.push_back(e);
    e->object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *e->object;
    o.setCollisionShape(e->shape.get());
    o.setUserPointer(static_cast<PhysObject*>(e));
    int flags = 0;
    if (e->trigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Objects that follow a body or controller stay active. Others are marked as sleeping, so
    // Bullet skips their bounding boxes each step.
    if (owner || e->controller) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        o.setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        o.setActivationState(ISLAND_SLEEPING);
    }
    o.setCollisionFlags(flags);
    SetMaterial(o, e->builtMaterial);
    Transform* t = c->transform();
    // Remembered so that SyncCollider can tell when code moves the object.
    e->lastPosition = t->position();
    e->lastRotation = t->rotation();
    o.setWorldTransform(ShapePose(*c, e->built));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    world.addCollisionObject(&o, int(1u << e->layer), Physics::GetLayerCollisionMask(e->layer));
}

// Builds the Bullet body from the component and its solid colliders. Bullet turns a body about its
// origin and wants its inertia along its own axes, so the body is placed in the principal frame,
// which is stored to convert poses both ways. The parked body is reused when it fits.
void WorldImpl::Rebuild(BodyEntry* b) {
    RemoveBodyObject(b);
    Rigidbody* rb = b->rb;
    Transform* t = rb->transform();
    const Vector3 position = t->position();
    const Quaternion rotation = t->rotation();
    b->lastPosition = position;
    b->lastRotation = rotation;
    if (std::isfinite(rb->mass) && rb->mass > 0) {
        b->mass = rb->mass;
    } else {
        Log::Error("Rigidbody on " + rb->gameObject()->path() + " has mass " + std::to_string(rb->mass) + ": keeping " +
                   std::to_string(b->mass));
        // The last good mass is written back, so SyncBody sees no difference and does not rebuild
        // and log again at every step.
        rb->mass = b->mass;
    }
    b->kinematic = rb->isKinematic;
    b->gravity = rb->useGravity;
    b->mode = rb->collisionDetectionMode;
    if (!Finite(position) || !Finite(rotation)) {
        Log::Error("Rigidbody on " + rb->gameObject()->path() +
                   " has a pose that is not a number: it stays out of the world");
        // No Bullet body exists now; SyncBody queues it again once its position is finite.
        return;
    }

    const btTransform frame = ToBt(position, rotation);
    const btTransform toBody = frame.inverse();
    std::vector<ColliderEntry*>& solid = solidScratch;
    solid.clear();
    for (ColliderEntry* c : b->colliders)
        if (c->mode == ColliderEntry::Mode::Child) solid.push_back(c);

    btTransform principal;
    principal.setIdentity();
    btVector3 inertia(1, 1, 1);
    float innerRadius = 0;
    b->single = nullptr;
    for (ColliderEntry* c : solid) {
        // The shape's pose as seen from the rigid body: unrotated, with the body at x = 2 and the
        // shape at x = 3, this is x = 1.
        c->inBody = toBody * ShapePose(*c->collider, c->built);
        // Ends as the smallest inner radius of the shapes; 0 stands for none seen yet.
        innerRadius = innerRadius == 0 ? c->innerRadius : std::min(innerRadius, c->innerRadius);
    }
    for (ColliderEntry* c : solid) c->childIndex = -1;
    if (solid.size() == 1 && !rb->centerOfMassSet_) {
        // One shape: the body is that shape itself, centred on it (Bullet sweeps only convex bodies).
        b->single = solid.front();
        principal = b->single->inBody;
        b->single->shape->calculateLocalInertia(b->mass, inertia);
    } else if (!solid.empty()) {
        b->compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solid.size()));
        float volume = 0;
        for (ColliderEntry* c : solid) {
            c->childIndex = b->compound->getNumChildShapes();
            b->compound->addChildShape(c->inBody, c->shape.get());
            volume += c->volume;
        }
        std::vector<btScalar>& masses = massScratch;
        masses.clear();
        // Mass is shared by volume: a mass of 6 over volumes 1 and 2 gives 2 and 4.
        for (ColliderEntry* c : solid) masses.push_back(b->mass * c->volume / volume);
        b->compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        // A set centre replaces only the origin; the axes still come from the shapes.
        if (rb->centerOfMassSet_) principal.setOrigin(ToBt(rb->centerOfMass_));
        const btTransform inv = principal.inverse();
        // Children were added relative to the rigid body and are now placed relative to the
        // principal frame. The bounds are worked out once after the loop instead of for each
        // child.
        for (int i = 0; i < b->compound->getNumChildShapes(); ++i)
            b->compound->updateChildTransform(i, inv * solid[static_cast<size_t>(i)]->inBody, false);
        b->compound->recalculateLocalAabb();
    } else if (rb->centerOfMassSet_) {
        principal.setOrigin(ToBt(rb->centerOfMass_));
    }
    // Bullet reads an inertia of zero as "cannot turn about this axis", so each axis gets a tiny
    // minimum: 0.000002 for mass 2.
    for (int i = 0; i < 3; ++i) inertia[i] = std::max(inertia[i], btScalar(1e-6) * b->mass);
    b->principal = principal;

    // Bullet treats a mass of zero as not moved by forces, which a kinematic body needs.
    const float mass = b->kinematic ? 0.0f : b->mass;
    btCollisionShape* shape = b->compound ? static_cast<btCollisionShape*>(b->compound.get())
                              : b->single ? b->single->shape.get()
                                          : static_cast<btCollisionShape*>(&emptyShape);
    const btVector3 bodyInertia = b->kinematic ? btVector3(0, 0, 0) : inertia;
    int group = 0, mask = 0;
    BodyFilter(*b, group, mask);
    if (b->spare && !b->compound && b->spareKinematic == b->kinematic) {
        // The spare comes back: Bullet's lists hold it as the same kind of body, so only its
        // settings change. A pooled object switched on again allocates nothing here.
        b->body = std::move(b->spare);
        btRigidBody& body = *b->body;
        body.setCollisionShape(shape);
        body.setMassProps(mass, bodyInertia);
        body.setCenterOfMassTransform(frame * principal);
        // Bullet works out a kinematic body's velocity from the gap between this pose and the
        // current one. A pose left from before parking would look like a sudden rush.
        body.setInterpolationWorldTransform(body.getWorldTransform());
        body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
        body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
        body.clearForces();
        body.setFlags(b->gravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                 : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(b->gravity && !b->kinematic ? world.getGravity() : btVector3(0, 0, 0));
        SetMaterial(body, solid.empty() ? nullptr : solid.front()->builtMaterial);
        body.setLinearVelocity(b->kinematic ? btVector3(0, 0, 0) : ToBt(rb->velocity_));
        body.setAngularVelocity(b->kinematic ? btVector3(0, 0, 0) : ToBt(rb->angularVelocity_));
        body.setDeactivationTime(0);
        // Parking left the body in DISABLE_SIMULATION, which the plain setActivationState would
        // not change, so the state has to be forced.
        body.forceActivationState(b->kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        const bool swept = b->mode != CollisionDetectionMode::Discrete && innerRadius > 0;
        // With an inner radius of 0.5, a move of more than 0.25 in one step is swept with a sphere
        // of 0.45. Zero switches sweeping off.
        body.setCcdMotionThreshold(swept ? innerRadius * 0.5f : 0);
        body.setCcdSweptSphereRadius(swept ? innerRadius * 0.9f : 0);
        body.setHitFraction(1);
        ApplyFilter(&body, group, mask, false);
        world.updateSingleAabb(&body);
        PlaceFollowers(*b);
        return;
    }
    if (b->spare) {
        world.removeRigidBody(b->spare.get());
        b->spare.reset();
    }
    // There is no motion state: PostStep reads the pose from the body directly.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, bodyInertia);
    info.m_startWorldTransform = frame * principal;
    b->body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *b->body;
    body.setUserPointer(static_cast<PhysObject*>(b));
    SetMaterial(body, solid.empty() ? nullptr : solid.front()->builtMaterial);
    if (b->kinematic) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setLinearVelocity(ToBt(rb->velocity_));
        body.setAngularVelocity(ToBt(rb->angularVelocity_));
    }
    if (!b->gravity) {
        // The flag stops Bullet from handing the world's gravity to this body when it is added or
        // when gravity changes.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    if (b->mode != CollisionDetectionMode::Discrete && innerRadius > 0) {
        body.setCcdMotionThreshold(innerRadius * 0.5f);
        body.setCcdSweptSphereRadius(innerRadius * 0.9f);
    }
    world.addRigidBody(&body, group, mask);
    if (!b->gravity) body.setGravity(btVector3(0, 0, 0));
    PlaceFollowers(*b);
}

// Moves the body's triggers, which have their own Bullet objects, to their current transforms. The
// poses are stored so that SyncCollider does not take this for a move by code.
void WorldImpl::PlaceFollowers(BodyEntry& b) {
    for (ColliderEntry* c : b.colliders) {
        if (c->mode != ColliderEntry::Mode::Own || !c->object) continue;
        Transform* t = c->collider->transform();
        c->lastPosition = t->position();
        c->lastRotation = t->rotation();
        c->object->setWorldTransform(ShapePose(*c->collider, c->built));
        world.updateSingleAabb(c->object.get());
    }
}

// ---- filtering -------------------------------------------------------------------------------

bool WorldImpl::MayTouch(const ColliderEntry& a, const ColliderEntry& b) const {
    if (a.body && a.body == b.body) return false;
    if (!(Physics::GetLayerCollisionMask(a.layer) & int32_t(1u << b.layer))) return false;
    if (!ignored.empty() && ignored.count(MakeKey(a.id, b.id))) return false;
    return true;
}

namespace {
struct Traits {
    bool trigger, moving, dynamic;
};
// A kinematic body counts as moving but not dynamic, so it can set off triggers but makes no
// contacts with static colliders. A collider object is moving when it belongs to a body or is a
// controller.
Traits TraitsOf(const PhysObject* p) {
    if (p->kind == PhysObject::Kind::Body) return {false, true, !static_cast<const BodyEntry*>(p)->kinematic};
    auto* e = static_cast<const ColliderEntry*>(p);
    return {e->trigger(), e->body != nullptr || e->controller != nullptr, false};
}
// For a body's trigger this gives that body, so NeedsPair can keep the two apart.
const BodyEntry* BodyOf(const PhysObject* p) {
    return p->kind == PhysObject::Kind::Body ? static_cast<const BodyEntry*>(p)
                                             : static_cast<const ColliderEntry*>(p)->body;
}
} // namespace

// Accepts a pair of bodies as soon as one child of each may touch. Children that may not are
// dropped later by ChildPairAllowed.
bool WorldImpl::NeedsPair(const PhysObject* p0, const PhysObject* p1) const {
    const BodyEntry* b0 = BodyOf(p0);
    if (b0 && b0 == BodyOf(p1)) return false;
    // Contacts only where something reacts: a trigger with a body or controller on either side,
    // or a solid pair with a dynamic body.
    const Traits t0 = TraitsOf(p0), t1 = TraitsOf(p1);
    if (t0.trigger || t1.trigger) {
        if (!t0.moving && !t1.moving) return false;
    } else if (!t0.dynamic && !t1.dynamic) {
        return false;
    }
    auto touches = [this](const PhysObject* body, const ColliderEntry& other) {
        for (const ColliderEntry* c : static_cast<const BodyEntry*>(body)->colliders)
            if (c->mode == ColliderEntry::Mode::Child && MayTouch(*c, other)) return true;
        return false;
    };
    const bool c0 = p0->kind == PhysObject::Kind::Collider, c1 = p1->kind == PhysObject::Kind::Collider;
    if (c0 && c1) return MayTouch(*static_cast<const ColliderEntry*>(p0), *static_cast<const ColliderEntry*>(p1));
    if (c1) return touches(p0, *static_cast<const ColliderEntry*>(p1));
    if (c0) return touches(p1, *static_cast<const ColliderEntry*>(p0));
    for (const ColliderEntry* c : static_cast<const BodyEntry*>(p1)->colliders)
        if (c->mode == ColliderEntry::Mode::Child && touches(p0, *c)) return true;
    return false;
}

// Finds the collider behind one side of a contact. A lone child is used even when Bullet gives no
// valid index; with several children an unknown index gives null. A body without shapes gives null
// too.
ColliderEntry* WorldImpl::ColliderOf(const btCollisionObject* o, int childIndex) {
    auto* p = o ? static_cast<PhysObject*>(o->getUserPointer()) : nullptr;
    if (!p) return nullptr;
    if (p->kind == PhysObject::Kind::Collider) return static_cast<ColliderEntry*>(p);
    auto* b = static_cast<BodyEntry*>(p);
    if (!b->compound) return b->single;
    const int n = b->compound->getNumChildShapes();
    if (childIndex < 0 || childIndex >= n) {
        if (n != 1) return nullptr;
        childIndex = 0;
    }
    return static_cast<ColliderEntry*>(b->compound->getChildShape(childIndex)->getUserPointer());
}

// Reads the layer masks again for everything live. Parked bodies are passed over, because they
// must keep their zero bits.
void WorldImpl::RefreshAllFilters() {
    for (auto& e : colliders)
        if (e->object)
            ApplyFilter(e->object.get(), int(1u << e->layer), Physics::GetLayerCollisionMask(e->layer), true);
    for (auto& b : bodies)
        if (b->body) {
            int group = 0, mask = 0;
            BodyFilter(*b, group, mask);
            ApplyFilter(b->body.get(), group, mask, true);
        }
}

void WorldImpl::SetIgnore(Collider* a, Collider* b, bool ignore) {
    const PairKey key = MakeKey(a->GetInstanceID(), b->GetInstanceID());
    // True only when the set really changed, so repeated calls skip the costly refresh.
    const bool changed = ignore ? ignored.insert(key).second : ignored.erase(key) > 0;
    if (!changed) return;
    // Re-filter the pairs of one side; contacts the pair had end without an exit.
    ColliderEntry* e = a->entry_;
    // The stored key is enough for a collider that is not in the world: MayTouch looks it up once
    // it joins.
    if (!e) return;
    if (ignore && b->entry_) {
        ColliderEntry* other = b->entry_;
        std::erase_if(pairs, [&](const Pair& p) { return (p.a == e && p.b == other) || (p.a == other && p.b == e); });
    }
    // A solid collider on a body has no object of its own, so the whole body is refreshed.
    btCollisionObject* o = e->object ? e->object.get() : (e->body && e->body->body ? e->body->body.get() : nullptr);
    if (o) world.refreshBroadphaseProxy(o);
}

bool WorldImpl::IsIgnored(const Collider* a, const Collider* b) const {
    return ignored.count(MakeKey(a->GetInstanceID(), b->GetInstanceID())) > 0;
}

// ---- stepping --------------------------------------------------------------------------------

void WorldImpl::SyncCollider(ColliderEntry& e) {
    if (e.mode == ColliderEntry::Mode::Unbuilt) return;
    Collider* c = e.collider;
    Transform* t = c->transform();
    const ColliderShape desc = c->shape();
    const Vector3 scale = t->lossyScale();
    if (!(desc == e.built) || !Same(scale, e.builtScale) || c->isTrigger != e.builtTrigger ||
        c->sharedMaterial != e.builtMaterial || LayerOf(c->gameObject()) != e.layer) {
        Queue(&e);
        return;
    }
    if (e.mode == ColliderEntry::Mode::Child) {
        // A collider on the body's own object cannot move against it, so only those on child
        // objects are measured.
        if (t != e.body->rb->transform() && e.body->body) {
            const btTransform now = ToBt(e.body->lastPosition, e.body->lastRotation).inverse() * ShapePose(*c, desc);
            // The absolute value is needed because q and -q are the same rotation. The limit of 1
            // - 0.000001 lets about 0.16 degrees pass as unmoved.
            if (!(now.getOrigin() - e.inBody.getOrigin()).fuzzyZero() ||
                std::fabs(now.getRotation().dot(e.inBody.getRotation())) < btScalar(1 - 1e-6))
                MoveChild(e, now);
        }
        return;
    }
    if (e.mode != ColliderEntry::Mode::Own) return;
    const Vector3 p = t->position();
    const Quaternion q = t->rotation();
    if (Same(p, e.lastPosition) && Same(q, e.lastRotation)) return;
    e.lastPosition = p;
    e.lastRotation = q;
    // The Bullet object keeps its last finite pose.
    if (!Finite(p) || !Finite(q)) return;
    e.object->setWorldTransform(ShapePose(*c, desc));
    world.updateSingleAabb(e.object.get());
}

// Applies an animated or scripted move of a child shape without a rebuild; mass and inertia stay
// as they were.
void WorldImpl::MoveChild(ColliderEntry& e, const btTransform& inBody) {
    BodyEntry& b = *e.body;
    e.inBody = inBody;
    // The rigid body's own frame, found by taking the principal frame back out of the Bullet pose.
    const btTransform frame = b.body->getWorldTransform() * b.principal.inverse();
    if (b.compound && e.childIndex >= 0) {
        b.compound->updateChildTransform(e.childIndex, b.principal.inverse() * inBody);
    } else if (b.single == &e) {
        // The body is this shape: its frame moves with it (the centre of mass follows the part).
        b.principal = inBody;
        b.body->setWorldTransform(frame * inBody);
        b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    }
    world.updateSingleAabb(b.body.get());
}

void WorldImpl::SyncBody(BodyEntry& b, float /*dt*/) {
    Rigidbody* rb = b.rb;
    // Drag and maxAngularVelocity are not compared, since the steps read them from the component
    // each time.
    if (rb->isKinematic != b.kinematic || rb->useGravity != b.gravity || rb->collisionDetectionMode != b.mode ||
        rb->mass != b.mass) {
        Queue(&b);
        return;
    }
    if (!b.body) {
        // Waits without a Bullet body until the position is usable, then asks for a rebuild.
        if (Finite(rb->transform()->position())) Queue(&b);
        return;
    }
    Transform* t = rb->transform();
    const Vector3 p = t->position();
    const Quaternion q = t->rotation();
    if (Same(p, b.lastPosition) && Same(q, b.lastRotation)) return;
    b.lastPosition = p;
    b.lastRotation = q;
    if (!Finite(p) || !Finite(q)) return;
    // Moved by code: a teleport (a dynamic body keeps its velocity, a kinematic one gets none).
    const btTransform frame = ToBt(p, q) * b.principal;
    btRigidBody& body = *b.body;
    // Both poses are set, so the jump is not read as movement across the gap.
    body.setWorldTransform(frame);
    body.setInterpolationWorldTransform(frame);
    if (!b.kinematic) body.activate(true);
    world.updateSingleAabb(&body);
}

void WorldImpl::Sync() {
    // Destroyed components count as absent from the call on, before their OnDisable arrives.
    syncScratch.clear();
    // Gathered first, because RemoveCollider reorders the list that this loop walks.
    for (auto& e : colliders)
        if (e->collider->IsDestroyed()) syncScratch.push_back(e.get());
    for (ColliderEntry* e : syncScratch) RemoveCollider(e->collider);
    for (size_t i = 0; i < bodies.size();) {
        // The index stays put after a removal, since the last body has moved into this slot.
        if (bodies[i]->rb->IsDestroyed()) RemoveBody(bodies[i]->rb);
        else ++i;
    }
    // Bodies go before colliders: SyncCollider measures child shapes against the body pose updated
    // here. The other way round, a teleported body would seem to have left its children behind.
    for (auto& b : bodies) SyncBody(*b, 0);
    for (auto& e : colliders) SyncCollider(*e);
    Flush();
}

void WorldImpl::ApplyGravity() {
    const Vector3 g = Physics::gravity();
    if (Same(g, gravity)) return;
    gravity = g;
    world.setGravity(ToBt(g));
}

// Hands the forces gathered since the last step to Bullet and clears them, so each push counts
// once. Kinematic bodies and bodies without a Bullet object drop theirs.
void WorldImpl::PreStep(BodyEntry& b, float dt) {
    Rigidbody* rb = b.rb;
    if (!b.dynamic()) {
        rb->force_ = rb->impulse_ = rb->torque_ = rb->angularImpulse_ = Vector3::zero();
        rb->angularAcceleration_ = rb->angularVelocityChange_ = Vector3::zero();
        b.preStepVelocity = b.body ? FromBt(b.body->getLinearVelocity()) : Vector3::zero();
        return;
    }
    btRigidBody& body = *b.body;
    const Vector3 zero = Vector3::zero();
    const bool pushed = NonZero(rb->force_) || NonZero(rb->impulse_) || NonZero(rb->torque_) ||
                        NonZero(rb->angularImpulse_) || NonZero(rb->angularAcceleration_) ||
                        NonZero(rb->angularVelocityChange_);
    if (pushed) {
        body.applyCentralForce(ToBt(rb->force_));
        body.applyCentralImpulse(ToBt(rb->impulse_));
        body.applyTorque(ToBt(rb->torque_));
        body.applyTorqueImpulse(ToBt(rb->angularImpulse_));
        if (NonZero(rb->angularAcceleration_)) {
            // Per unit of inertia: the torque that gives this angular acceleration.
            const btMatrix3x3& inverse = body.getInvInertiaTensorWorld();
            // Torque is inertia times angular acceleration, so the inverse inertia is inverted
            // back. A zero determinant has no inverse and the request is dropped.
            if (inverse.determinant() != 0) body.applyTorque(inverse.inverse() * ToBt(rb->angularAcceleration_));
        }
        body.setAngularVelocity(body.getAngularVelocity() + ToBt(rb->angularVelocityChange_));
    }
    rb->force_ = rb->impulse_ = rb->torque_ = rb->angularImpulse_ = zero;
    rb->angularAcceleration_ = rb->angularVelocityChange_ = zero;
    // A sleeping body would not be moved by the forces just added.
    if (pushed) body.activate(true);
    if (body.isActive()) {
        // With dt 0.02 and drag 5 the speed is multiplied by 0.9. With drag 100 the factor would
        // be -1, so it is held at 0 to keep the body from reversing.
        if (rb->drag > 0) body.setLinearVelocity(body.getLinearVelocity() * std::max(0.0f, 1.0f - dt * rb->drag));
        if (rb->angularDrag > 0)
            body.setAngularVelocity(body.getAngularVelocity() * std::max(0.0f, 1.0f - dt * rb->angularDrag));
    }
    // Taken last, after impulses and drag but before the solver, for the relative velocity in
    // collision events.
    b.preStepVelocity = FromBt(body.getLinearVelocity());
}

void WorldImpl::PostStep(BodyEntry& b) {
    // A sleeping body has not moved, so its transform is left alone.
    if (!b.dynamic() || !b.body->isActive()) return;
    btRigidBody& body = *b.body;
    const float maxSpin = std::max(0.0f, b.rb->maxAngularVelocity);
    const btVector3 w = body.getAngularVelocity();
    // Shortens the spin but keeps its axis: 10 rad/s with a limit of 7 is scaled by 0.7.
    if (w.length2() > maxSpin * maxSpin) body.setAngularVelocity(w * (maxSpin / w.length()));
    const btTransform frame = body.getWorldTransform() * b.principal.inverse();
    Transform* t = b.rb->transform();
    t->SetPositionAndRotation(FromBt(frame.getOrigin()), FromBt(frame.getRotation()));
    // Read back from the transform, so that SyncBody compares with exactly what it will read and
    // does not take the simulation's own write for a teleport.
    b.lastPosition = t->position();
    b.lastRotation = t->rotation();
    PlaceFollowers(b);
}

void WorldImpl::Step(float dt) {
    ++steps;
    ApplyGravity();
    Sync();
    for (auto& b : bodies) PreStep(*b, dt);
    // With zero substeps allowed, Bullet makes one step of exactly dt and carries no leftover time
    // over.
    world.stepSimulation(dt, 0, dt);
    for (auto& b : bodies) PostStep(*b);
    GatherContacts();
    // Comes last, so callbacks see the final transforms of all bodies and may change the world
    // without disturbing the loops above.
    DispatchEvents();
}

} // namespace engine::physics
