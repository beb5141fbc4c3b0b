#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A static triangle mesh in its transform's local space: `triangles` holds three vertex indices per
// triangle, front faces wound so that Cross(b - a, c - a) points out. Rays do not hit back faces.
// It cannot belong to a rigid body.
class MeshCollider : public Collider {
public:
    std::vector<Vector3> vertices;
    std::vector<int32_t> triangles;

    // Replaces the mesh; the world rebuilds it at its next step. (Edits made to the vectors in place
    // are only noticed when they reallocate or change size.)
    void SetMesh(std::vector<Vector3> newVertices, std::vector<int32_t> newTriangles);

    ColliderShape shape() const override;

    STRIKE_REFLECT(MeshCollider, Collider) {
        r.Field("vertices", &MeshCollider::vertices);
        r.Field("triangles", &MeshCollider::triangles);
    }

private:
    uint32_t version_ = 0;
};

} // namespace engine
