/*
 * Answers ray, sphere-overlap, sweep and penetration queries against the Bullet world in terms of
 * the engine's own collider entries. Each query builds a callback on the stack, hands it to Bullet
 * and reads the result out of it afterwards. Filtering happens twice: needsCollision drops a
 * broadphase object when none of its colliders is acceptable, and addSingleResult checks the one
 * collider really touched, since a body may mix accepted and rejected children. Rays solve
 * standalone boxes and spheres already during the broadphase step. Raycast and OverlapSphere call
 * Flush first; the other queries do not.
 */
#include "engine/physics/WorldImpl.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

namespace engine::physics {
namespace {

const PhysObject* ObjectOf(const btBroadphaseProxy* proxy) {
    // Both casts are unchecked: the proxy's client pointer must be a collision object, and its
    // user pointer a PhysObject or null.
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o ? static_cast<const PhysObject*>(o->getUserPointer()) : nullptr;
}

// Whether any collider of the object passes accept.
template <class F>
bool AnyCollider(const PhysObject* p, F&& accept) {
    // Collision objects without a PhysObject behind them are invisible to the queries.
    if (!p) return false;
    // The kind decides which downcast is valid, so it has to be tested before either cast.
    if (p->kind == PhysObject::Kind::Collider) return accept(*static_cast<const ColliderEntry*>(p));
    // One accepted child is enough to let the whole body through, so the callbacks must test the
    // child actually hit once more.
    for (const ColliderEntry* c : static_cast<const BodyEntry*>(p)->colliders)
        if (c->mode == ColliderEntry::Mode::Child && accept(*c)) return true;
    return false;
}

// The collider a query result belongs to: child shapes carry it, triangles of a mesh do not.
ColliderEntry* ResultCollider(const btCollisionObjectWrapper* w, int index) {
    if (auto* e = static_cast<ColliderEntry*>(w->getCollisionShape()->getUserPointer())) return e;
    return WorldImpl::ColliderOf(w->getCollisionObject(), index);
}

// Accepts a collider when the bit of its layer is set in the mask: mask 5 (binary 101) lets layers
// 0 and 2 through. The shift is done unsigned so that layer 31 is valid too; the layer must stay
// within 0 to 31.
struct QueryFilter {
    int32_t mask;
    bool triggers;
    bool operator()(const ColliderEntry& e) const {
        return (mask & int32_t(1u << e.layer)) && (triggers || !e.trigger()) && !e.collider->IsDestroyed();
    }
};

// Solid colliders a controller (or any self) may touch.
struct SolidFilter {
    // Held by reference, so the filter must not outlive the query that builds it.
    const WorldImpl& world;
    const ColliderEntry& self;
    bool operator()(const ColliderEntry& e) const {
        return &e != &self && !e.trigger() && !e.collider->IsDestroyed() && world.MayTouch(self, e);
    }
};

// Length of the first piece Raycast sends out; each next piece is four times as long.
constexpr float kFirstPiece = 16.0f;

// Where along the segment from + t (to - from), t in [0, 1], the ray enters the box; > 1 when it misses.
btScalar SlabEnter(const btVector3& from, const btVector3& delta, const btVector3& lo, const btVector3& hi) {
    // Starting at 0 rather than at minus infinity makes a box that contains the start give 0, so
    // it is not culled. With from 0, delta 10 and a box from 4 to 6 on one axis, the ray enters at
    // 0.4 and leaves at 0.6.
    btScalar enter = 0, leave = 1;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces there is nothing to divide by: the ray is either between
        // them all the way or misses.
        if (btFabs(delta[i]) < btScalar(1e-12)) {
            if (from[i] < lo[i] || from[i] > hi[i]) return 2;
            continue;
        }
        btScalar t0 = (lo[i] - from[i]) / delta[i], t1 = (hi[i] - from[i]) / delta[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return 2;
    }
    return enter;
}

// Whether a point lies inside the convex piece of an object that a ray result names (a compound's
// child by its index). Bullet's cast through a capsule (the only convex shape left to it here) reports a ray that
// starts inside it at distance 0; the queries' rule is that such a ray does not see it (a player's eye sits inside its
// own body).
bool StartsInside(const btCollisionObject* o, int child, const btVector3& point) {
    const btCollisionShape* shape = o->getCollisionShape();
    btTransform pose = o->getWorldTransform();
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        // A result without a usable child index cannot be placed, so it counts as starting outside
        // and the hit is kept.
        if (child < 0 || child >= compound->getNumChildShapes()) return false;
        pose = pose * compound->getChildTransform(child);
        shape = compound->getChildShape(child);
    }
    // The test runs in the piece's own space, where the capsule is centred on the origin along its
    // up axis.
    const btVector3 p = pose.invXform(point);
    if (shape->getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false; // meshes have no inside
    const auto* capsule = static_cast<const btCapsuleShape*>(shape);
    const int up = capsule->getUpAxis();
    btVector3 q(0, 0, 0); // the nearest point of the capsule's inner segment
    // Clamping gives the nearest point: with half height 0.5, a point at 0.8 along the axis is
    // measured from 0.5, inside the round cap.
    q[up] = btMax(-capsule->getHalfHeight(), btMin(capsule->getHalfHeight(), p[up]));
    // Strictly less, so a start exactly on the surface still sees the capsule.
    return (p - q).length2() < capsule->getRadius() * capsule->getRadius();
}

// Closest hit along a segment. Boxes and spheres of their own are hit exactly here, without
// Bullet's iterative cast; everything else goes through Bullet. A ray starting inside a shape
// does not see it.
template <class Filter>
struct RayCallback : btCollisionWorld::RayResultCallback {
    Filter accept;
    btVector3 from, delta;
    // These are mutable because needsCollision is const and yet records the exact hits.
    mutable const ColliderEntry* hit = nullptr;
    mutable btVector3 normal{0, 0, 0};
    mutable int triangle = -1;
    // Fraction of the segment, not a distance. It must stay equal to m_closestHitFraction, which
    // Bullet uses for its own casts.
    mutable btScalar closest = 1;

    // delta is left unnormalised, so the t values solved below are directly fractions between from
    // and to.
    RayCallback(Filter f, const btVector3& a, const btVector3& b) : accept(f), from(a), delta(b - a) {
        // Triangles of a mesh are hit from their front only, and convex shapes left to Bullet use
        // its GJK cast.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    void Record(const ColliderEntry* e, btScalar fraction, const btVector3& n, int tri) const {
        closest = fraction;
        // Bullet reads it to cut its own casts short; the callback itself is never const.
        const_cast<RayCallback*>(this)->m_closestHitFraction = fraction;
        hit = e;
        normal = n;
        triangle = tri;
    }

    // Slab test in the box's own frame. For a box of half size 1 at z = 5, a ray from 0 with delta
    // 10 along z enters at 0.4, leaves at 0.6 and gets the normal -z. Returning true means the box
    // is dealt with, whether hit or missed.
    bool ExactBox(const ColliderEntry& e, const btBoxShape& box) const {
        const btTransform& t = e.object->getWorldTransform();
        const btVector3 a = t.invXform(from);
        // A direction only rotates, so it takes the inverse of the basis, here its transpose, and
        // no translation.
        const btVector3 d = t.getBasis().transpose() * delta;
        const btVector3 h = box.getHalfExtentsWithMargin();
        // Unlike in SlabEnter, enter may stay negative; that is how a start inside the box is
        // recognised below.
        btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            if (btFabs(d[i]) < btScalar(1e-12)) {
                if (a[i] < -h[i] || a[i] > h[i]) return true;
                continue;
            }
            btScalar t0 = (-h[i] - a[i]) / d[i], t1 = (h[i] - a[i]) / d[i];
            if (t0 > t1) std::swap(t0, t1);
            if (t0 > enter) enter = t0, axis = i;
            leave = std::min(leave, t1);
        }
        // A negative enter means the ray starts inside the box or has it behind; axis is still -1
        // when delta is zero on all three axes. On a tie the earlier hit stays.
        if (axis < 0 || enter > leave || enter < 0 || enter >= closest) return true;
        btVector3 n(0, 0, 0);
        // The face entered looks against the ray, so its normal has the opposite sign of the
        // motion along that axis.
        n[axis] = d[axis] > 0 ? -1 : 1;
        Record(&e, enter, t.getBasis() * n, -1);
        return true;
    }

    // Solves |m + t * delta| = r for the smaller root, with b standing for half the linear term.
    // For a radius 1 sphere at z = 5 and delta 10 along z: a = 100, b = -50, c = 24, disc = 100,
    // so t = (50 - 10) / 100 = 0.4.
    bool ExactSphere(const ColliderEntry& e, const btSphereShape& sphere) const {
        const btVector3 m = from - e.object->getWorldTransform().getOrigin();
        const btScalar r = sphere.getRadius();
        const btScalar c = m.length2() - r * r;
        if (c < 0) return true; // starts inside
        const btScalar a = delta.length2(), b = m.dot(delta);
        const btScalar disc = b * b - a * c;
        // With the start outside, a positive b means the ray is moving away from the centre, and a
        // negative disc that its line passes the sphere by.
        if (b > 0 || disc < 0) return true;
        const btScalar t = (-b - btSqrt(disc)) / a;
        if (t < 0 || t >= closest) return true;
        Record(&e, t, (m + delta * t).normalized(), -1);
        return true;
    }

    // Solved here (true) or left to Bullet (false).
    bool Exact(const ColliderEntry& e) const {
        // Without a collision object of its own the entry has no pose or shape to solve against
        // here.
        if (!e.object) return false;
        const btCollisionShape* shape = e.object->getCollisionShape();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) return ExactBox(e, *static_cast<const btBoxShape*>(shape));
        if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE)
            return ExactSphere(e, *static_cast<const btSphereShape*>(shape));
        return false;
    }

    // Bullet asks this for each broadphase candidate, and the exact solutions are found as a side
    // effect. They return false even after a hit, because the hit is already recorded and Bullet
    // must not cast against the same shape again.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysObject* p = ObjectOf(proxy);
        if (!AnyCollider(p, accept)) return false;
        // A bounding box entered no earlier than the closest hit so far cannot hold a closer one.
        if (SlabEnter(from, delta, proxy->m_aabbMin, proxy->m_aabbMax) >= closest) return false;
        if (p->kind == PhysObject::Kind::Collider && Exact(*static_cast<const ColliderEntry*>(p))) return false;
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // The index names a triangle for a mesh and a child for a compound, which is why
        // ColliderOf and StartsInside both need it; -1 means Bullet gave none.
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderEntry* e = WorldImpl::ColliderOf(r.m_collisionObject, index);
        if (e && accept(*e) && r.m_hitFraction < closest && !StartsInside(r.m_collisionObject, index, from))
            Record(e, r.m_hitFraction,
                   normalInWorldSpace ? r.m_hitNormalLocal
                                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal,
                   e->built.kind == ColliderShape::Kind::Mesh ? index : -1);
        // Restated even when the hit was rejected, so that a filtered collider does not shorten
        // the ray for those behind it.
        m_closestHitFraction = closest;
        return m_closestHitFraction;
    }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    QueryFilter accept;
    const btCollisionObject* probe;
    Collider** out;
    int capacity;
    int count = 0;

    OverlapCallback(QueryFilter f, const btCollisionObject* p, Collider** o, int cap)
        : accept(f), probe(p), out(o), capacity(cap) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Once the buffer is full no further object is worth testing.
        return count < capacity && AnyCollider(ObjectOf(proxy), accept);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int /*part0*/, int index0,
                             const btCollisionObjectWrapper* w1, int /*part1*/, int index1) override {
        // A positive distance is a gap between the shapes, not an overlap; touching at exactly 0
        // counts.
        if (cp.getDistance() > 0 || count >= capacity) return 0;
        // Bullet may pass the probe as either body, so the other side has to be worked out for
        // each contact.
        const bool probeFirst = w0->getCollisionObject() == probe;
        const ColliderEntry* e = probeFirst ? ResultCollider(w1, index1) : ResultCollider(w0, index0);
        if (!e || !accept(*e)) return 0;
        Collider* c = e->collider;
        // One collider can give several contacts, for example from several mesh triangles, but
        // takes only one place in the buffer.
        if (std::find(out, out + count, c) == out + count) out[count++] = c;
        return 0;
    }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    SolidFilter accept;
    // Unit length, so the dot product with the normal below is a plain cosine.
    btVector3 direction;
    const ColliderEntry* hit = nullptr;
    btVector3 normal{0, 0, 0}, point{0, 0, 0};

    SweepCallback(SolidFilter f, btVector3 dir) : accept(f), direction(dir) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return AnyCollider(ObjectOf(proxy), accept); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderEntry* e = WorldImpl::ColliderOf(r.m_hitCollisionObject, index);
        // Returning the unchanged fraction lets the sweep carry on past a collider that does not
        // count.
        if (!e || !accept(*e)) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces we slide along or move away from do not stop the sweep.
        if (n.dot(direction) > btScalar(-1e-4)) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            // Lowering the fraction cuts later casts short, and Sweep turns the final value into a
            // distance.
            m_closestHitFraction = r.m_hitFraction;
            hit = e;
            normal = n;
            point = r.m_hitPointLocal;
        }
        return m_closestHitFraction;
    }
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    SolidFilter accept;
    const btCollisionObject* probe;
    // Distances are negative when shapes overlap, so starting at 0 ignores contacts that merely
    // touch or are apart.
    btScalar deepest = 0;
    btVector3 direction{0, 0, 0};

    PenetrationCallback(SolidFilter f, const btCollisionObject* p) : accept(f), probe(p) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return AnyCollider(ObjectOf(proxy), accept); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int /*part0*/, int index0,
                             const btCollisionObjectWrapper* w1, int /*part1*/, int index1) override {
        const btScalar d = cp.getDistance();
        if (d >= deepest) return 0;
        const bool probeFirst = w0->getCollisionObject() == probe;
        const ColliderEntry* e = probeFirst ? ResultCollider(w1, index1) : ResultCollider(w0, index0);
        // Tested before deepest changes, so a rejected collider cannot hide a shallower one that
        // counts.
        if (!e || !accept(*e)) return 0;
        // The normal points from body 1 towards body 0: away from the other when the probe is body 0.
        deepest = d;
        direction = probeFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        return 0;
    }
};

} // namespace

// Distance from the origin to the farthest corner of the broadphase bounds, plus a margin of 1. It
// turns an infinite ray into a finite one that still crosses everything inside the bounds.
float WorldImpl::Reach(Vector3 origin) const {
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    const btVector3 o = ToBt(origin);
    btScalar farthest = 0;
    for (int i = 0; i < 8; ++i) {
        // The three bits of i choose the corner: i = 5 takes the high x, the low y and the high z.
        const btVector3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z());
        farthest = std::max(farthest, (corner - o).length());
    }
    return farthest + 1.0f;
}

bool WorldImpl::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t mask, bool triggers,
                        RaycastHit* hit) {
    // Comes first because both Reach and rayTest read the world's state.
    Flush();
    // NaN would slip through the comparison with 0, hence its own test. An infinite maxDistance is
    // allowed and gets capped by Reach.
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || maxDistance <= 0) return false;
    const float length = direction.magnitude();
    if (!(length > 1e-12f)) return false;
    const Vector3 dir = direction / length;
    const float distance = std::min(maxDistance, Reach(origin));
    // Bullet walks every box along the whole segment before the closest hit is known, so long rays
    // go out in growing pieces: most stop in the first. A piece starting inside a collider does not
    // see it, as the whole ray would not (it would already have entered it in an earlier piece).
    float start = 0, piece = kFirstPiece;
    // With a distance of 100 the pieces are 0 to 16, 16 to 80 and 80 to 100.
    while (start < distance) {
        const float end = std::min(distance, start + piece);
        const btVector3 from = ToBt(origin + dir * start), to = ToBt(origin + dir * end);
        RayCallback<QueryFilter> cb(QueryFilter{mask, triggers}, from, to);
        world.rayTest(from, to, cb);
        if (cb.hit) {
            if (hit) {
                Collider* c = cb.hit->collider;
                Rigidbody* rb = cb.hit->body ? cb.hit->body->rb : nullptr;
                // closest is a fraction of this piece only: 0.25 in the piece from 16 to 80 is 16
                // + 0.25 * 64 = 32.
                hit->distance = start + cb.closest * (end - start);
                hit->point = origin + dir * hit->distance;
                hit->normal = FromBt(cb.normal.fuzzyZero() ? btVector3(0, 0, 0) : cb.normal.normalized());
                hit->collider = c;
                hit->rigidbody = rb;
                hit->transform = rb ? rb->transform() : c->transform();
                hit->triangleIndex = cb.triangle;
            }
            return true;
        }
        start = end;
        piece *= 4;
    }
    return false;
}

int WorldImpl::OverlapSphere(Vector3 centre, float radius, Collider** out, int capacity, int32_t mask, bool triggers) {
    Flush();
    if (!out || capacity <= 0 || !Finite(centre) || !std::isfinite(radius) || radius < 0) return 0;
    // A zero radius is a valid question, so it becomes a tiny sphere instead of being refused.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    OverlapCallback cb(QueryFilter{mask, triggers}, &probe, out, capacity);
    world.contactTest(&probe, cb);
    // At most capacity; colliders beyond that are left out, and Bullet's visiting order decides
    // which.
    return cb.count;
}

bool WorldImpl::Sweep(const ColliderEntry& self, const btConvexShape& shape, Vector3 from, Vector3 to, SweepHit& hit) {
    const btVector3 a = ToBt(from), b = ToBt(to);
    const btScalar length = (b - a).length();
    // Too short to have a usable direction, and the division below needs a length above zero. The
    // hit is left untouched whenever the result is false.
    if (length < btScalar(1e-7)) return false;
    SweepCallback cb(SolidFilter{*this, self}, (b - a) / length);
    // Both ends have the identity rotation: the shape is only moved, not turned.
    world.convexSweepTest(&shape, btTransform(btQuaternion::getIdentity(), a),
                          btTransform(btQuaternion::getIdentity(), b), cb, 0);
    if (!cb.hit) return false;
    hit.distance = cb.m_closestHitFraction * length;
    // A normal too small to normalise is replaced by straight up, so the result is a unit vector.
    hit.normal = FromBt(cb.normal.fuzzyZero() ? btVector3(0, 1, 0) : cb.normal.normalized());
    hit.point = FromBt(cb.point);
    hit.collider = cb.hit;
    return true;
}

// Shares the ray callback with Raycast but filters as a controller does, and casts the whole
// segment at once instead of in pieces.
bool WorldImpl::SolidRay(const ColliderEntry& self, Vector3 from, Vector3 to, Vector3& normal) {
    RayCallback<SolidFilter> cb(SolidFilter{*this, self}, ToBt(from), ToBt(to));
    world.rayTest(ToBt(from), ToBt(to), cb);
    if (!cb.hit) return false;
    normal = FromBt(cb.normal.fuzzyZero() ? btVector3(0, 1, 0) : cb.normal.normalized());
    return true;
}

bool WorldImpl::Penetration(const ColliderEntry& self, const btConvexShape& shape, Vector3 position, Vector3& push) {
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
    PenetrationCallback cb(SolidFilter{*this, self}, &probe);
    world.contactTest(&probe, cb);
    if (cb.deepest >= 0 || cb.direction.fuzzyZero()) return false;
    // deepest is negative, so a distance of -0.03 gives a push 0.03 long away from the other
    // collider. Only the deepest contact is answered; a probe wedged between two colliders may
    // still overlap one afterwards.
    push = FromBt(cb.direction.normalized() * -cb.deepest);
    return true;
}

} // namespace engine::physics
