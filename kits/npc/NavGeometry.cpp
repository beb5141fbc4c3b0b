/*
 * Collects a level's static collision shapes as one triangle list in world space. FromLevel walks
 * the current world's objects, leaves out what is disabled, a trigger or able to move, and passes
 * the rest to AddCollider, which appends to the two flat arrays. The navmesh build then takes its
 * extent from bounds, and its cache takes a key from Hash. Winding matters throughout: triangles
 * clockwise from above count as facing up.
 */
#include "kits/npc/NavGeometry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kits::npc {
using engine::Vector3;

int NavGeometry::AddVertex(Vector3 v) {
    vertices.push_back(v.x);
    vertices.push_back(v.y);
    vertices.push_back(v.z);
    return vertexCount() - 1;
}

void NavGeometry::AddTriangle(Vector3 a, Vector3 b, Vector3 c) {
    // Corners are not shared with earlier triangles, and their order is kept because it decides
    // which way the triangle faces.
    const int i = AddVertex(a), j = AddVertex(b), k = AddVertex(c);
    triangles.insert(triangles.end(), {i, j, k});
}

void NavGeometry::AddBox(Vector3 centre, Vector3 half, Vector3 right, Vector3 up, Vector3 forward) {
    const Vector3 x = right * half.x, y = up * half.y, z = forward * half.z;
    const int base = vertexCount();
    // The bits of i choose the side on each axis: bit 0 for x, bit 1 for y, bit 2 for z. Corner 6
    // is therefore -x, +y, +z, and kFaces relies on this numbering.
    for (int i = 0; i < 8; ++i)
        AddVertex(centre + x * ((i & 1) ? 1.0f : -1.0f) + y * ((i & 2) ? 1.0f : -1.0f) + z * ((i & 4) ? 1.0f : -1.0f));
    // Faces wound clockwise seen from outside, so the top reads as walkable.
    static constexpr int kFaces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& f : kFaces) {
        // Splits the quad along the diagonal from its first to its third corner, keeping the
        // winding in both halves.
        triangles.insert(triangles.end(), {base + f[0], base + f[1], base + f[2]});
        triangles.insert(triangles.end(), {base + f[0], base + f[2], base + f[3]});
    }
}

void NavGeometry::AddCollider(const engine::Collider& collider) {
    const engine::ColliderShape s = collider.shape();
    const engine::Transform* t = collider.transform();
    const Vector3 scale = t->lossyScale();
    // Sizes use the absolute scale, since a negative half extent would turn the box inside out.
    // The centre keeps the sign because mirroring does move it: scale -2 with centre 0.5 and size
    // 1 gives offset -1 and half extent 1.
    const Vector3 abs{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    const Vector3 origin = t->position();
    const engine::Quaternion rotation = t->rotation();
    switch (s.kind) {
    case engine::ColliderShape::Kind::Box:
        AddBox(origin + rotation * Vector3::Scale(s.center, scale), Vector3::Scale(s.size, abs) * 0.5f,
               rotation * Vector3::right(), rotation * Vector3::up(), rotation * Vector3::forward());
        return;
    case engine::ColliderShape::Kind::Mesh: {
        if (!s.vertices || !s.triangles) return;
        const auto& v = *s.vertices;
        const auto& tri = *s.triangles;
        // Taken before the vertices go in, to shift the mesh's own indices: with 8 vertices
        // already stored, index 2 becomes 10.
        const int base = vertexCount();
        for (const Vector3& p : v) AddVertex(origin + rotation * Vector3::Scale(p, scale));
        const int n = static_cast<int>(v.size());
        // Stops before an incomplete last group of one or two indices.
        for (size_t i = 0; i + 2 < tri.size(); i += 3) {
            if (tri[i] < 0 || tri[i] >= n || tri[i + 1] < 0 || tri[i + 1] >= n || tri[i + 2] < 0 || tri[i + 2] >= n)
                continue; // the physics world refuses such a mesh too
            // Clockwise front faces, as the engine winds them, are what Recast reads as facing up.
            triangles.insert(triangles.end(), {base + tri[i], base + tri[i + 1], base + tri[i + 2]});
        }
        return;
    }
    case engine::ColliderShape::Kind::Sphere:
    case engine::ColliderShape::Kind::Capsule: {
        const engine::Bounds b = collider.bounds();
        // The bounds already lie along the world axes, so the transform's rotation is not applied
        // again.
        AddBox(b.center, b.extents, Vector3::right(), Vector3::up(), Vector3::forward());
        return;
    }
    }
}

namespace {
// Bodies, characters and enemies move about: they are not part of the level.
bool Moves(const engine::Collider& collider) {
    if (dynamic_cast<const engine::CharacterController*>(&collider)) return true;
    if (collider.GetComponentInParent<engine::Rigidbody>()) return true;
    // Starts at the collider's own object and climbs to the root, so a tag on a parent covers the
    // colliders below it.
    for (const engine::Transform* t = collider.transform(); t; t = t->parent())
        if (t->gameObject()->CompareTag("Player") || t->gameObject()->CompareTag("AI")) return true;
    return false;
}
} // namespace

NavGeometry NavGeometry::FromLevel(int32_t layerMask) {
    NavGeometry g;
    engine::World* world = engine::World::current();
    // The empty result makes NavMesh::Build fail with a message.
    if (!world) return g;
    world->ForEachGameObject([&](engine::GameObject& go) {
        // Bit n of the mask stands for layer n: a mask of 8 lets through layer 3.
        if (!((layerMask >> go.layer()) & 1)) return;
        for (const auto& c : go.components()) {
            auto* collider = dynamic_cast<engine::Collider*>(c.get());
            if (!collider || collider->IsDestroyed() || !collider->isActiveAndEnabled() || collider->isTrigger)
                continue;
            if (Moves(*collider)) continue;
            g.AddCollider(*collider);
        }
    });
    return g;
}

engine::Bounds NavGeometry::bounds() const {
    engine::Bounds b;
    if (vertices.empty()) return b;
    // Starts from a real vertex; starting from zero would stretch the box to the origin for a
    // level far from it.
    Vector3 lo = Vertex(0), hi = lo;
    for (int i = 1; i < vertexCount(); ++i) {
        lo = Vector3::Min(lo, Vertex(i));
        hi = Vector3::Max(hi, Vertex(i));
    }
    b.center = (lo + hi) * 0.5f;
    b.extents = (hi - lo) * 0.5f;
    return b;
}

uint64_t NavGeometry::Hash() const {
    // FNV-1a over the raw numbers.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    };
    // Order counts as well as content: the same triangles collected in another sequence hash
    // differently and cause a new build.
    mix(vertices.data(), vertices.size() * sizeof(float));
    mix(triangles.data(), triangles.size() * sizeof(int32_t));
    return h;
}

} // namespace kits::npc
