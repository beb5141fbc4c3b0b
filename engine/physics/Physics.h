#pragma once
#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Collider;

// Scene queries and global physics settings, answered by the current PhysicsWorld. Without one,
// queries find nothing.
class Physics {
public:
    static constexpr int32_t IgnoreRaycastLayer = 1 << 2;
    static constexpr int32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int32_t AllLayers = -1;

    // Whether queries see triggers when they do not say (QueryTriggerInteraction::UseGlobal).
    static inline bool queriesHitTriggers = true;

    static Vector3 gravity();
    static void SetGravity(Vector3 g);

    // The closest collider on the layers of layerMask along the ray, within maxDistance (which may
    // be infinite). A ray starting inside a collider does not see that collider; a zero direction
    // sees nothing.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        int32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
    // The same along a ray (a camera's ScreenPointToRay, for instance).
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal) {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, queryTriggers);
    }

    // Fills results with the colliders touching or inside the sphere, each once, in the order the
    // world reports them; returns how many, never more than results holds.
    static int OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results,
                                     int32_t layerMask = AllLayers,
                                     QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapSphereNonAlloc(Vector3 position, float radius, Collider** results, int size,
                                     int32_t layerMask = AllLayers,
                                     QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
    // Every such collider (allocates; for one-off events such as explosions).
    static std::vector<Collider*> OverlapSphere(
        Vector3 position, float radius, int32_t layerMask = AllLayers,
        QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);

    // Stops (or restores) contacts between two colliders. It lasts until either is destroyed, also
    // across deactivation. Queries are not affected.
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider* a, const Collider* b);

    // The layer collision matrix: colliders on two ignoring layers never touch (queries unaffected).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Layers that layer collides with.
    static int32_t GetLayerCollisionMask(int layer);

    // Makes colliders moved or changed by code since the last step visible to queries now
    // (otherwise that happens at the next step; added colliders are always seen at once).
    static void SyncTransforms();

    // Gravity, the layer matrix and queriesHitTriggers back to their defaults.
    static void ResetSettings();
};

} // namespace engine
