/*
 * Describes a triangle mesh to the physics world by pointing at the collider's own vectors,
 * without copying them.
 */
#include "engine/physics/MeshCollider.h"

namespace engine {

void MeshCollider::SetMesh(std::vector<Vector3> newVertices, std::vector<int32_t> newTriangles) {
    vertices = std::move(newVertices);
    triangles = std::move(newTriangles);
    // Marks the mesh as changed even if sizes and addresses happen to match the old ones.
    ++version_;
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.vertices = &vertices;
    s.triangles = &triangles;
    s.meshVersion = version_;
    s.vertexData = vertices.data();
    s.triangleData = triangles.data();
    s.vertexCount = vertices.size();
    s.triangleCount = triangles.size();
    return s;
}

} // namespace engine
