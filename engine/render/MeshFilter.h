#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <vector>

namespace engine {

// The geometry a MeshRenderer draws: a built-in primitive, an authored vertex list (clockwise front
// faces; without normals every face is flat-shaded) or a mesh set from code.
class MeshFilter : public Component {
public:
    PrimitiveType primitive = PrimitiveType::None;
    std::vector<Vector3> vertices;
    std::vector<int32_t> triangles;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;

    // The mesh to draw, built from the authored fields on first use and again when the primitive or
    // the length of the lists changes. Null when there is none or the authored lists are malformed
    // (logged once per build, naming the object).
    const Mesh* sharedMesh();
    // Replaces the authored geometry with a mesh made in code.
    void SetMesh(std::shared_ptr<const Mesh> mesh);
    // Rebuilds from the authored fields (after code edited them in place).
    void Rebuild();

    // Reports malformed authored geometry as the object is created.
    void Awake() override { sharedMesh(); }

    STRIKE_REFLECT(MeshFilter, Component) {
        r.Field("primitive", &MeshFilter::primitive);
        r.Field("vertices", &MeshFilter::vertices);
        r.Field("triangles", &MeshFilter::triangles);
        r.Field("normals", &MeshFilter::normals);
        r.Field("uv", &MeshFilter::uv);
        r.Field("colors", &MeshFilter::colors);
    }

private:
    std::shared_ptr<const Mesh> mesh_;
    bool built_ = false;
    bool fromCode_ = false;
    PrimitiveType builtPrimitive_ = PrimitiveType::None;
    size_t builtVertices_ = 0;
    size_t builtTriangles_ = 0;
};

} // namespace engine

STRIKE_ENUM(engine::PrimitiveType, {"None", 0}, {"Cube", 1}, {"Sphere", 2}, {"Capsule", 3}, {"Cylinder", 4},
            {"Plane", 5}, {"Quad", 6});
