/*
 * Forwards scene queries to the active physics world and holds the global settings. Queries first
 * settle whether triggers count, then call the world; with no world they return false, zero or an
 * empty list. Gravity and the layer matrix live in a static here, so they can be set before a
 * world exists. Changes to the matrix make the active world refresh its filters.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WorldImpl.h"
#include "engine/platform/Log.h"

#include <array>

namespace engine {
namespace {

constexpr Vector3 kDefaultGravity{0, -9.81f, 0};

struct Settings {
    Vector3 gravity = kDefaultGravity;
    std::array<int32_t, 32> collides; // row per layer: the layers it collides with
    // -1 has all 32 bits set, so at first every layer collides with every layer.
    Settings() { collides.fill(-1); }
};

Settings& settings() {
    static Settings s;
    return s;
}

physics::WorldImpl* Impl() { return physics::WorldImpl::active; }

// An explicit choice by the caller wins; the global flag is read at each call, and only for
// UseGlobal.
bool Triggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

bool ValidLayer(int layer, const char* what) {
    if (layer >= 0 && layer < 32) return true;
    Log::Error(std::string(what) + ": layer " + std::to_string(layer) + " is outside 0..31");
    return false;
}

} // namespace

Vector3 Physics::gravity() { return settings().gravity; }

void Physics::SetGravity(Vector3 g) {
    // A refused value leaves the previous gravity in force.
    if (!physics::Finite(g)) {
        Log::Error("Physics gravity must be a number: ignored");
        return;
    }
    settings().gravity = g;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction queryTriggers) {
    physics::WorldImpl* w = Impl();
    return w && w->Raycast(origin, direction, maxDistance, layerMask, Triggers(queryTriggers), &hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction queryTriggers) {
    physics::WorldImpl* w = Impl();
    // The null hit asks only whether something was struck.
    return w && w->Raycast(origin, direction, maxDistance, layerMask, Triggers(queryTriggers), nullptr);
}

int Physics::OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results, int32_t layerMask,
                                   QueryTriggerInteraction queryTriggers) {
    return OverlapSphereNonAlloc(position, radius, results.data(), static_cast<int>(results.size()), layerMask,
                                 queryTriggers);
}

int Physics::OverlapSphereNonAlloc(Vector3 position, float radius, Collider** results, int size, int32_t layerMask,
                                   QueryTriggerInteraction queryTriggers) {
    physics::WorldImpl* w = Impl();
    return w ? w->OverlapSphere(position, radius, results, size, layerMask, Triggers(queryTriggers)) : 0;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int32_t layerMask,
                                              QueryTriggerInteraction queryTriggers) {
    std::vector<Collider*> out(64);
    for (;;) {
        const int n = OverlapSphereNonAlloc(position, radius, out, layerMask, queryTriggers);
        // A full buffer may have cut the result short, so only a count below the size is trusted
        // as complete. Exactly 64 hits therefore cause a second query with room for 128, which
        // returns 64 and ends the loop.
        if (n < static_cast<int>(out.size())) {
            out.resize(static_cast<size_t>(n));
            return out;
        }
        out.resize(out.size() * 2);
    }
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!IsAlive(a) || !IsAlive(b)) {
        Log::Error("Physics.IgnoreCollision needs two live colliders");
        return;
    }
    // The ignored pair is stored by the world, not in the settings, so without a world the call
    // has no effect.
    if (physics::WorldImpl* w = Impl()) w->SetIgnore(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
    physics::WorldImpl* w = Impl();
    return w && a && b && w->IsIgnored(a, b);
}

// The matrix is kept symmetric by editing both rows. Ignoring layers 4 and 5 clears bit 5 (32) in
// row 4 and bit 4 (16) in row 5. Equal layers work too: both edits then hit the same bit of one
// row.
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1, "Physics.IgnoreLayerCollision") || !ValidLayer(layer2, "Physics.IgnoreLayerCollision"))
        return;
    auto& rows = settings().collides;
    const int32_t bit1 = int32_t(1u << layer1), bit2 = int32_t(1u << layer2);
    // Saved so that a call that changes nothing skips refreshing all filters.
    const int32_t before1 = rows[size_t(layer1)], before2 = rows[size_t(layer2)];
    if (ignore) {
        rows[size_t(layer1)] &= ~bit2;
        rows[size_t(layer2)] &= ~bit1;
    } else {
        rows[size_t(layer1)] |= bit2;
        rows[size_t(layer2)] |= bit1;
    }
    if (rows[size_t(layer1)] == before1 && rows[size_t(layer2)] == before2) return;
    if (physics::WorldImpl* w = Impl()) w->RefreshAllFilters();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    // An invalid layer answers false without logging, unlike the setter.
    if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) return false;
    // A cleared bit means the pair is ignored, hence the comparison with zero.
    return (settings().collides[size_t(layer1)] & int32_t(1u << layer2)) == 0;
}

int32_t Physics::GetLayerCollisionMask(int layer) {
    // An invalid layer collides with nothing.
    return layer >= 0 && layer < 32 ? settings().collides[size_t(layer)] : 0;
}

void Physics::SyncTransforms() {
    if (physics::WorldImpl* w = Impl()) w->Sync();
}

void Physics::ResetSettings() {
    settings() = Settings();
    // This flag is a static member of Physics, outside Settings, so it needs its own reset.
    queriesHitTriggers = true;
    // Needed because the matrix was replaced as a whole. Pairs set through IgnoreCollision are not
    // touched by this reset of the settings.
    if (physics::WorldImpl* w = Impl()) w->RefreshAllFilters();
}

} // namespace engine
