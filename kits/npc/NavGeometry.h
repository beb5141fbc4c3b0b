#pragma once
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine {
class Collider;
}

namespace kits::npc {

// The solid triangles of a level in world space, as the navmesh is built from them.
class NavGeometry {
public:
    std::vector<float> vertices;    // x, y, z per vertex
    std::vector<int32_t> triangles; // three vertex indices per triangle

    // Every enabled, solid, static collider (no rigid body, no trigger, no character, nothing tagged
    // "Player" or "AI") on the layers of layerMask in the current world: boxes and meshes exactly, spheres and capsules
    // by their bounding box.
    static NavGeometry FromLevel(int32_t layerMask);

    void AddCollider(const engine::Collider& collider);
    // A box of the given centre, half extents and axes (unit vectors).
    void AddBox(engine::Vector3 centre, engine::Vector3 half, engine::Vector3 right, engine::Vector3 up,
                engine::Vector3 forward);
    void AddTriangle(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c);

    int vertexCount() const { return static_cast<int>(vertices.size() / 3); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    engine::Vector3 Vertex(int i) const {
        const size_t k = static_cast<size_t>(i) * 3;
        return {vertices[k], vertices[k + 1], vertices[k + 2]};
    }
    // Around every vertex; empty at the origin when there are none.
    engine::Bounds bounds() const;
    // Identifies the content: equal geometry gives equal hashes.
    uint64_t Hash() const;

private:
    int AddVertex(engine::Vector3 v);
};

} // namespace kits::npc
