#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicMaterial.h"

#include <cstdint>
#include <vector>

namespace engine {

class Rigidbody;
namespace physics {
struct ColliderEntry;
struct WorldImpl;
} // namespace physics

// The shape a collider asks the physics world to build, in its transform's local space (unscaled).
struct ColliderShape {
    enum class Kind : uint8_t { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vector3 center;
    Vector3 size;                                   // box
    float radius = 0;                               // sphere, capsule
    float height = 0;                               // capsule, end to end
    int32_t direction = 1;                          // capsule axis: 0 X, 1 Y, 2 Z
    const std::vector<Vector3>* vertices = nullptr; // mesh
    const std::vector<int32_t>* triangles = nullptr;
    uint32_t meshVersion = 0;
    const void* vertexData = nullptr; // to notice a mesh replaced by assignment
    const void* triangleData = nullptr;
    size_t vertexCount = 0, triangleCount = 0;

    // Identical, bit for bit (a value that is not a number equals itself).
    friend bool operator==(const ColliderShape& a, const ColliderShape& b);
};

// A physical shape on a game object. Without a rigid body above it, it is static (and follows its
// transform when code moves it); below a rigid body it becomes part of that body. Triggers report
// overlaps (OnTriggerEnter/Exit) instead of colliding. Its enabled flag takes it out of the world.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    const PhysicMaterial* sharedMaterial = nullptr; // none: friction 0.6, no bounce

    // The rigid body this collider belongs to (its own or the nearest above it), while in the world.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape; empty at the object's position while out of the world.
    Bounds bounds() const;
    // True while the physics world holds a working shape for it (false when refused or disabled).
    bool inWorld() const;

    // What to build; the physics world compares it every step and rebuilds on change.
    virtual ColliderShape shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    STRIKE_REFLECT(Collider, Component) {
        r.Field("isTrigger", &Collider::isTrigger);
        r.Field("sharedMaterial", &Collider::sharedMaterial);
    }

protected:
    physics::ColliderEntry* entry() const { return entry_; }

private:
    friend struct physics::WorldImpl;
    physics::ColliderEntry* entry_ = nullptr;
    physics::ColliderEntry* idle_ = nullptr; // kept by the world while switched off
};

} // namespace engine
