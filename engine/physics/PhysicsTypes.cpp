/*
 * Makes the physics component classes and the physic material known to the shared content registry
 * in one call. Each class is handed to Register as a template argument, so a new reflected physics
 * type needs its own line here.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/content/Reflect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes() {
    auto& registry = content::TypeRegistry::Get();
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<CapsuleCollider>();
    registry.Register<MeshCollider>();
    registry.Register<CharacterController>();
    registry.Register<Rigidbody>();
    registry.Register<PhysicMaterial>();
}

} // namespace engine
