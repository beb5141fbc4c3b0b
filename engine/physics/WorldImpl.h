#pragma once
// Private to engine/physics: the Bullet side of the physics world. Never include from a public header.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {
class CharacterController;
}

namespace engine::physics {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }
inline bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool Finite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
// Bit-exact comparison: any change made by code counts, and a value that is not a number equals itself.
inline bool Same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
inline bool Same(Vector3 a, Vector3 b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }
inline bool Same(Quaternion a, Quaternion b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z) && Same(a.w, b.w);
}
// Where a collider's shape sits: its centre through the transform (with scale), the transform's rotation.
inline btTransform ShapePose(const Collider& c, const ColliderShape& s) {
    const Transform* t = c.transform();
    return ToBt(t->TransformPoint(s.center), t->rotation());
}

// What a Bullet object's user pointer leads to.
struct PhysObject {
    enum class Kind : uint8_t { Collider, Body };
    explicit PhysObject(Kind k) : kind(k) {}
    Kind kind;
};

struct BodyEntry;

// The world's record of one enabled collider.
struct ColliderEntry : PhysObject {
    enum class Mode : uint8_t {
        Unbuilt, // waiting for the next flush
        Refused, // bad shape: logged, not in the world
        Own,     // its own Bullet object (static, trigger, controller)
        Child,   // a child shape of its body's compound
    };
    explicit ColliderEntry(Collider* c);

    Collider* collider;
    uint64_t id;
    CharacterController* controller; // when the collider is one
    Mode mode = Mode::Unbuilt;
    bool queued = false; // in WorldImpl::dirtyColliders
    BodyEntry* body = nullptr;

    // What the shape was built from.
    ColliderShape built;
    Vector3 builtScale;
    bool builtTrigger = false;
    const PhysicMaterial* builtMaterial = nullptr;
    int layer = 0; // 0..31

    std::unique_ptr<btCollisionShape> shape;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::unique_ptr<btCollisionObject> object; // Own mode

    btTransform inBody;   // shape pose in the body's transform frame (solid children)
    int childIndex = -1;  // in the body's compound
    Vector3 lastPosition; // transform pose at the last sync (Own mode)
    Quaternion lastRotation;
    float volume = 0;
    float innerRadius = 0; // largest sphere inside the shape, for swept bodies
    size_t index = 0;      // in WorldImpl::colliders

    bool trigger() const { return builtTrigger && !controller; }
    bool inWorld() const { return mode == Mode::Own || mode == Mode::Child; }
};

// The world's record of one enabled rigid body.
struct BodyEntry : PhysObject {
    explicit BodyEntry(Rigidbody* r);

    Rigidbody* rb;
    uint64_t id;
    bool queued = false;                       // in WorldImpl::dirtyBodies
    std::unique_ptr<btCompoundShape> compound; // several solid colliders, or an offset centre of mass
    ColliderEntry* single = nullptr;           // else the one solid collider whose shape the body uses
    std::unique_ptr<btRigidBody> body;
    // The last body, kept in Bullet's world but out of every pair and query while the entry waits to
    // be rebuilt or is switched off: rebuilt alike, it comes back without allocating.
    std::unique_ptr<btRigidBody> spare;
    bool spareKinematic = false;
    std::vector<ColliderEntry*> colliders; // solid children and following triggers, in attach order
    btTransform principal;                 // centre-of-mass frame in the transform's frame

    float mass = 1; // last valid authored mass
    bool kinematic = false;
    bool gravity = true;
    CollisionDetectionMode mode = CollisionDetectionMode::Discrete;
    Vector3 lastPosition;
    Quaternion lastRotation;
    Vector3 preStepVelocity;
    size_t index = 0; // in WorldImpl::bodies

    bool dynamic() const { return body && !kinematic; }
};

struct PairKey {
    uint64_t a, b;
    friend bool operator==(const PairKey&, const PairKey&) = default;
};
struct PairKeyHash {
    size_t operator()(const PairKey& k) const { return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b); }
};
inline PairKey MakeKey(uint64_t x, uint64_t y) { return x < y ? PairKey{x, y} : PairKey{y, x}; }

class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(struct WorldImpl& w) : world_(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

private:
    struct WorldImpl& world_;
};

// A result of a capsule sweep.
struct SweepHit {
    float distance = 0;
    Vector3 normal;
    Vector3 point;
    const ColliderEntry* collider = nullptr;
};

struct WorldImpl {
    WorldImpl();
    ~WorldImpl();
    WorldImpl(const WorldImpl&) = delete;
    WorldImpl& operator=(const WorldImpl&) = delete;

    static inline WorldImpl* active = nullptr;

    // ---- membership (WorldImpl.cpp)
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void OnColliderDestroyed(Collider* c);
    // Builds what is queued: new and changed colliders and bodies.
    void Flush();
    // Picks up what code changed: poses, shapes, flags, layers, body settings. Then flushes.
    void Sync();
    void Step(float dt);
    // Re-runs pair filtering for every object (the layer matrix changed).
    void RefreshAllFilters();
    void SetIgnore(Collider* a, Collider* b, bool ignore);
    bool IsIgnored(const Collider* a, const Collider* b) const;

    // ---- filtering
    // Whether two colliders may touch: not the same body, layers collide, not ignored.
    bool MayTouch(const ColliderEntry& a, const ColliderEntry& b) const;
    // Whether Bullet should track contacts between two objects at all.
    bool NeedsPair(const PhysObject* a, const PhysObject* b) const;
    // The collider behind a Bullet object and the child index Bullet reports for it.
    static ColliderEntry* ColliderOf(const btCollisionObject* o, int childIndex);

    // ---- queries (WorldQueries.cpp)
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t mask, bool triggers, RaycastHit* hit);
    int OverlapSphere(Vector3 centre, float radius, Collider** out, int capacity, int32_t mask, bool triggers);
    // Closest solid collider the convex shape meets on the way from -> to that self may touch.
    bool Sweep(const ColliderEntry& self, const btConvexShape& shape, Vector3 from, Vector3 to, SweepHit& hit);
    // Normal of the closest solid surface self may touch along the segment.
    bool SolidRay(const ColliderEntry& self, Vector3 from, Vector3 to, Vector3& normal);
    // Deepest overlap of the convex shape at position with colliders self may touch:
    // the direction and distance that push it out. False when it overlaps nothing.
    bool Penetration(const ColliderEntry& self, const btConvexShape& shape, Vector3 position, Vector3& push);
    // How far a ray may need to go to leave everything in the world.
    float Reach(Vector3 origin) const;

    // ---- contacts (WorldEvents.cpp)
    void GatherContacts();
    void DispatchEvents();
    void ForgetPairs(const ColliderEntry* e);

    // ---- building (WorldImpl.cpp)
    void Queue(ColliderEntry* e);
    void Queue(BodyEntry* b);
    void Resolve(ColliderEntry* e);
    void Rebuild(BodyEntry* b);
    void Detach(ColliderEntry* e);
    void RemoveObject(ColliderEntry* e);
    // Takes the body out of the simulation, kept as the entry's spare when it can come back as it is.
    void RemoveBodyObject(BodyEntry* b);
    // Removes both the body and the spare from Bullet for good.
    void DropBodyObjects(BodyEntry* b);
    void ParkSpare(btRigidBody& body);
    // A component destroyed for good: its entry, live or switched off, goes.
    void ForgetCollider(Collider* c);
    void ForgetBody(Rigidbody* rb);
    void ApplyFilter(btCollisionObject* o, int group, int mask, bool refresh);
    void BodyFilter(const BodyEntry& b, int& group, int& mask) const;
    void PlaceFollowers(BodyEntry& b);
    void SyncCollider(ColliderEntry& e);
    // A solid child moved within its body (an animated part): follow it without a rebuild.
    void MoveChild(ColliderEntry& e, const btTransform& inBody);
    void SyncBody(BodyEntry& b, float dt);
    void PreStep(BodyEntry& b, float dt);
    void PostStep(BodyEntry& b);
    void ApplyGravity();
    void DropQueued(ColliderEntry* e);
    void QueueCollidersBelow(GameObject* go);

    // Bullet, in construction order.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter{*this};
    btEmptyShape emptyShape;

    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    // Entries of switched-off components, kept with their shapes and bodies for when they come back.
    std::vector<std::unique_ptr<ColliderEntry>> idleColliders;
    std::vector<std::unique_ptr<BodyEntry>> idleBodies;
    std::vector<ColliderEntry*> solidScratch;
    std::vector<btScalar> massScratch;
    std::vector<ColliderEntry*> dirtyColliders;
    std::vector<BodyEntry*> dirtyBodies;
    std::vector<ColliderEntry*> syncScratch;
    std::unordered_set<PairKey, PairKeyHash> ignored;
    Vector3 gravity;
    uint64_t steps = 0;

    // Contacts of the current and the previous step, sorted by key.
    struct Contact {
        PairKey key;
        bool trigger;
        uint32_t order;
        ColliderEntry* a; // the lower id
        ColliderEntry* b;
        Vector3 pointOnB, pointOnA, normalForA; // normal points from b towards a
        float separation;
    };
    struct Pair {
        PairKey key;
        bool trigger;
        ColliderEntry* a;
        ColliderEntry* b;
        uint32_t first, count; // in contacts
    };
    struct Event {
        bool enter, trigger;
        Collider* a;
        Collider* b;
        uint32_t first, count;
        Vector3 velocityA, velocityB;
    };
    std::vector<Contact> contacts;
    std::vector<Pair> pairs, previousPairs;
    std::vector<Event> events;
    std::vector<ContactPoint> pointsScratch;
};

} // namespace engine::physics
