/*
 * Ties the simulation to a World: it registers itself as a system, and each fixed step is passed
 * on to WorldImpl, which does the work. Components find it through the static current pointer, so
 * it must exist before their OnEnable can add them; those enabled earlier are picked up by the
 * constructor.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/WorldImpl.h"

#include <cassert>

namespace engine {

PhysicsWorld::PhysicsWorld(World& world) : world_(&world), impl_(std::make_unique<physics::WorldImpl>()) {
    assert(!current_ && "one PhysicsWorld at a time");
    current_ = this;
    world.AddSystem(this);
    // Colliders and bodies that were enabled before the simulation existed join it now.
    world.ForEachGameObject([this](GameObject& go) {
        for (const auto& comp : go.components()) {
            if (comp->IsDestroyed() || !comp->isActiveAndEnabled()) continue;
            if (auto* c = dynamic_cast<Collider*>(comp.get())) impl_->AddCollider(c);
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get())) impl_->AddBody(rb);
        }
    });
}

PhysicsWorld::~PhysicsWorld() {
    if (World::current() == world_) world_->RemoveSystem(this);
    impl_.reset();
    if (current_ == this) current_ = nullptr;
}

void PhysicsWorld::OnFixedStep(float dt) { impl_->Step(dt); }

size_t PhysicsWorld::colliderCount() const {
    // Added or changed colliders wait in a queue, so they are built first; otherwise the count
    // would lag until the next step.
    impl_->Flush();
    size_t n = 0;
    for (const auto& e : impl_->colliders) n += e->inWorld() ? 1 : 0;
    return n;
}

size_t PhysicsWorld::bodyCount() const {
    impl_->Flush();
    size_t n = 0;
    for (const auto& b : impl_->bodies) n += b->body ? 1 : 0;
    return n;
}

uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

} // namespace engine
