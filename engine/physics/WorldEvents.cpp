/*
 * Turns Bullet's contact points into enter and exit callbacks. GatherContacts lists the points,
 * sorts and groups them into collider pairs, and compares those with the pairs of the step before;
 * DispatchEvents then calls the components on both sides. The pair lists must stay sorted by
 * KeyLess, since both the search and the merge depend on it. Events refer to ranges in the contact
 * list, so they must be delivered before the next gathering clears it.
 */
#include "engine/physics/CharacterController.h"
#include "engine/physics/WorldImpl.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <exception>

namespace engine::physics {
namespace {

// A solid pair touches as soon as Bullet has a contact point for it (within its small contact gap,
// the step the solver starts acting); a trigger pair only once they overlap. Either stays touching
// while Bullet keeps any contact point between them.
constexpr float kSolidEnter = 1e30f;
constexpr float kTriggerEnter = 0.0f;

// Orders by first id, then second id, then solid before trigger. The sort, the binary search and
// the merge in GatherContacts must all use this same order.
bool KeyLess(const PairKey& x, bool tx, const PairKey& y, bool ty) {
    if (x.a != y.a) return x.a < y.a;
    if (x.b != y.b) return x.b < y.b;
    return tx < ty;
}

// The speed before the solver changed it, so an impact reports how fast the bodies met. Only
// linear motion counts, not spin at the contact point.
Vector3 VelocityOf(const ColliderEntry& e) {
    if (e.body) return e.body->preStepVelocity;
    if (e.controller) return e.controller->velocity();
    return Vector3::zero();
}

bool Live(const Collider* c) { return c && !c->IsDestroyed() && c->inWorld(); }

// Walks by index and rechecks the size, because a callback may add or remove components. Those
// added during the walk are not called, as the count is taken at the start. An exception is logged
// and the remaining components still get their call.
template <class F>
void SendTo(GameObject* go, const char* hook, F&& call) {
    const auto& list = go->components();
    const size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        Component* c = list[i].get();
        if (c->IsDestroyed()) continue;
        try {
            call(*c);
        } catch (const std::exception& ex) {
            Log::Error(std::string(hook) + " of " + go->name() + " failed: " + ex.what());
        } catch (...) {
            Log::Error(std::string(hook) + " of " + go->name() + " failed");
        }
    }
}

// The collider's own object, then its rigid body's object when that is another one.
template <class F>
void SendToSide(Collider& self, const char* hook, F&& call) {
    GameObject* own = self.gameObject();
    Rigidbody* rb = self.attachedRigidbody();
    GameObject* bodyObject = rb ? rb->gameObject() : nullptr;
    SendTo(own, hook, call);
    // Checked after the first round of calls, whose handlers may have switched the body's object
    // off.
    if (bodyObject && bodyObject != own && bodyObject->activeInHierarchy() && !bodyObject->IsDestroyed())
        SendTo(bodyObject, hook, call);
}

} // namespace

// Runs once per step, after the transforms are written. The old pair list is swapped rather than
// copied, so both lists keep their memory.
void WorldImpl::GatherContacts() {
    previousPairs.swap(pairs);
    pairs.clear();
    contacts.clear();
    events.clear();

    uint32_t order = 0;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        // A manifold without points only means that the bounding boxes overlap.
        if (n == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderEntry* c0 = ColliderOf(o0, pt.m_index0);
            ColliderEntry* c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || c0->collider->IsDestroyed() || c1->collider->IsDestroyed()) continue;
            Contact ct;
            // The lower id becomes side A, so a pair has the same key whichever way round Bullet
            // reports it. Ids 12 and 7 give the key {7, 12}, with the normal and points switched
            // to match.
            const bool swapped = c0->id > c1->id;
            ct.a = swapped ? c1 : c0;
            ct.b = swapped ? c0 : c1;
            ct.key = {ct.a->id, ct.b->id};
            ct.trigger = c0->trigger() || c1->trigger();
            // Keeps Bullet's order of points within a pair, since std::sort is not stable.
            ct.order = order++;
            // Bullet's normal points from body 1 towards body 0.
            const Vector3 normal = FromBt(pt.m_normalWorldOnB);
            const Vector3 onA = FromBt(pt.getPositionWorldOnA()), onB = FromBt(pt.getPositionWorldOnB());
            ct.normalForA = swapped ? -normal : normal;
            ct.pointOnB = swapped ? onA : onB;
            ct.pointOnA = swapped ? onB : onA;
            ct.separation = pt.getDistance();
            contacts.push_back(ct);
        }
    }
    std::sort(contacts.begin(), contacts.end(), [](const Contact& x, const Contact& y) {
        if (!(x.key == y.key) || x.trigger != y.trigger) return KeyLess(x.key, x.trigger, y.key, y.trigger);
        return x.order < y.order;
    });

    // Group into pairs; a new pair must be close enough to count as touching.
    for (size_t i = 0; i < contacts.size();) {
        size_t j = i;
        float closest = contacts[i].separation;
        while (j < contacts.size() && contacts[j].key == contacts[i].key &&
               contacts[j].trigger == contacts[i].trigger) {
            closest = std::min(closest, contacts[j].separation);
            ++j;
        }
        const Contact& c = contacts[i];
        Pair p{c.key, c.trigger, c.a, c.b, static_cast<uint32_t>(i), static_cast<uint32_t>(j - i)};
        // The old list can be searched this way because pairs are added in sorted order and
        // ForgetPairs removes without reordering.
        auto it = std::lower_bound(previousPairs.begin(), previousPairs.end(), p, [](const Pair& x, const Pair& y) {
            return KeyLess(x.key, x.trigger, y.key, y.trigger);
        });
        const bool existed = it != previousPairs.end() && it->key == p.key && it->trigger == p.trigger;
        // A pair that touched before stays whatever its distance now, so a trigger hovering around
        // zero does not flicker between enter and exit.
        if (existed || closest <= (c.trigger ? kTriggerEnter : kSolidEnter)) pairs.push_back(p);
        i = j;
    }

    // Enter for new pairs, exit for pairs gone, in key order.
    size_t a = 0, b = 0;
    // Merges two sorted lists. With new pairs {1, 3} and old pairs {2, 3}, pair 1 enters, pair 2
    // exits, and pair 3 advances both sides without an event.
    while (a < pairs.size() || b < previousPairs.size()) {
        const bool takeNew = b == previousPairs.size() ||
                             (a < pairs.size() &&
                              KeyLess(pairs[a].key, pairs[a].trigger, previousPairs[b].key, previousPairs[b].trigger));
        const bool takeOld = a == pairs.size() ||
                             (b < previousPairs.size() &&
                              KeyLess(previousPairs[b].key, previousPairs[b].trigger, pairs[a].key, pairs[a].trigger));
        if (takeNew) {
            const Pair& p = pairs[a++];
            events.push_back(
                {true, p.trigger, p.a->collider, p.b->collider, p.first, p.count, VelocityOf(*p.a), VelocityOf(*p.b)});
        } else if (takeOld) {
            const Pair& p = previousPairs[b++];
            // An exit has no contact points left, so its range is empty and its velocities are
            // zero.
            events.push_back({false, p.trigger, p.a->collider, p.b->collider, 0, 0, Vector3::zero(), Vector3::zero()});
        } else {
            ++a;
            ++b;
        }
    }
}

// Without its entry in the list a pair raises no exit at the next step, and no pointer to a freed
// collider entry remains in it.
void WorldImpl::ForgetPairs(const ColliderEntry* e) {
    std::erase_if(pairs, [e](const Pair& p) { return p.a == e || p.b == e; });
}

void WorldImpl::DispatchEvents() {
    // Callbacks may switch objects off or destroy them: a collider that left the world since gets nothing.
    for (size_t i = 0; i < events.size(); ++i) {
        const Event ev = events[i];
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? ev.a : ev.b;
            Collider* other = side == 0 ? ev.b : ev.a;
            // Tested again for the second side, since the first side's callbacks may have removed
            // either collider.
            if (!Live(self) || !Live(other)) break;
            if (ev.trigger) {
                if (ev.enter) SendToSide(*self, "OnTriggerEnter", [other](Component& c) { c.OnTriggerEnter(*other); });
                else SendToSide(*self, "OnTriggerExit", [other](Component& c) { c.OnTriggerExit(*other); });
                continue;
            }
            Collision collision;
            collision.collider = other;
            collision.rigidbody = other->attachedRigidbody();
            collision.gameObject = collision.rigidbody ? collision.rigidbody->gameObject() : other->gameObject();
            collision.transform = collision.gameObject->transform();
            pointsScratch.clear();
            for (uint32_t k = ev.first; k < ev.first + ev.count; ++k) {
                const Contact& ct = contacts[k];
                ContactPoint cp;
                // Each side gets the point on the other collider's surface, and a normal that
                // points towards itself.
                cp.point = side == 0 ? ct.pointOnB : ct.pointOnA;
                cp.normal = side == 0 ? ct.normalForA : -ct.normalForA;
                cp.thisCollider = self;
                cp.otherCollider = other;
                cp.separation = ct.separation;
                pointsScratch.push_back(cp);
            }
            // The span looks into a shared buffer that is refilled for the next call, so callbacks
            // must copy points they want to keep.
            collision.contacts = std::span<const ContactPoint>(pointsScratch);
            // The other side's velocity minus its own: if A moves at 3 towards a resting B, A sees
            // -3 and B sees 3.
            collision.relativeVelocity = side == 0 ? ev.velocityB - ev.velocityA : ev.velocityA - ev.velocityB;
            if (ev.enter)
                SendToSide(*self, "OnCollisionEnter", [&collision](Component& c) { c.OnCollisionEnter(collision); });
            else SendToSide(*self, "OnCollisionExit", [&collision](Component& c) { c.OnCollisionExit(collision); });
        }
    }
    events.clear();
}

} // namespace engine::physics
