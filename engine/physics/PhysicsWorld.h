#pragma once
#include "engine/core/World.h"

#include <cstddef>
#include <memory>

namespace engine {

namespace physics {
struct WorldImpl;
}

// The running simulation: owns the physics scene of a World and steps it at every fixed step,
// after that step's FixedUpdate, then delivers trigger and collision callbacks. Whoever creates the
// World creates one beside it (after the World, destroyed before it). One at a time.
class PhysicsWorld final : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* current() { return current_; }

    void OnFixedStep(float dt) override;

    // Colliders and bodies in the simulation (refused ones not counted).
    size_t colliderCount() const;
    size_t bodyCount() const;
    // Steps taken since creation.
    uint64_t stepCount() const;

    physics::WorldImpl& impl() { return *impl_; }

private:
    static inline PhysicsWorld* current_ = nullptr;
    World* world_;
    std::unique_ptr<physics::WorldImpl> impl_;
};

} // namespace engine
