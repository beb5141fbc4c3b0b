/*
 * Checks meshes from two sources: the built-in primitives and the vertex lists set on a
 * MeshFilter. Primitives go through one table of expected sizes, and the winding of their
 * triangles is tested with cross products. Authored lists give either a mesh or null with a log
 * message, which LogCapture catches. No test steps the world: sharedMesh() gives its answer at the
 * call.
 */
#include "engine/core/GameObject.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/platform/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct PrimitiveCase {
    PrimitiveType type;
    const char* name;
    Vector3 size;
    bool closed; // every face points away from the centre
};

// Plane and quad are flat and contain their own centre, so "away from the centre" says nothing
// about them; the test gives them a fixed facing instead.
const PrimitiveCase kPrimitives[] = {
    {PrimitiveType::Cube, "cube", {1, 1, 1}, true},       {PrimitiveType::Sphere, "sphere", {1, 1, 1}, true},
    {PrimitiveType::Capsule, "capsule", {1, 2, 1}, true}, {PrimitiveType::Cylinder, "cylinder", {1, 2, 1}, true},
    {PrimitiveType::Plane, "plane", {10, 0, 10}, false},  {PrimitiveType::Quad, "quad", {1, 1, 0}, false},
};

TEST(MeshTest, PrimitivesHaveTheirSizeAndFaceOutwards) {
    for (const PrimitiveCase& c : kPrimitives) {
        SCOPED_TRACE(c.name);
        auto mesh = Mesh::Primitive(c.type);
        ASSERT_NE(mesh, nullptr);
        std::string error;
        EXPECT_TRUE(mesh->Validate(error)) << error;
        EXPECT_EQ(mesh->normals.size(), mesh->vertices.size());
        EXPECT_GT(mesh->triangles.size(), 0u);
        const Vector3 size = mesh->bounds().size();
        EXPECT_NEAR(size.x, c.size.x, 0.02f);
        EXPECT_NEAR(size.y, c.size.y, 0.02f);
        EXPECT_NEAR(size.z, c.size.z, 0.02f);
        EXPECT_EQ(Mesh::Primitive(c.type), mesh) << "shared, built once";
        for (size_t t = 0; t < mesh->triangles.size(); t += 3) {
            const Vector3 a = mesh->vertices[mesh->triangles[t]], b = mesh->vertices[mesh->triangles[t + 1]],
                          d = mesh->vertices[mesh->triangles[t + 2]];
            // Clockwise seen from the front: Cross(b - a, c - a) is the front normal.
            const Vector3 face = Vector3::Cross(b - a, d - a);
            const Vector3 out =
                c.closed ? (a + b + d) / 3.0f : (c.type == PrimitiveType::Plane ? Vector3::up() : Vector3::back());
            // For closed shapes the average of the corners serves as the outward direction, which
            // holds because they are centred on the origin. A triangle with no area gives 0 and
            // fails too, so a sphere may not have any at its poles.
            ASSERT_GT(Vector3::Dot(face, out), 0) << "triangle " << t / 3;
        }
    }
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::None), nullptr);
}

struct AuthoredCase {
    const char* name;
    std::vector<Vector3> vertices;
    std::vector<int32_t> triangles;
    std::vector<Vector2> uv;
    const char* error; // fragment of the log line; null when the mesh is fine
};

TEST(MeshTest, AuthoredVertexListsBuildOrAreRefused) {
    // Cross((0, 1, 0), (1, 0, 0)) = (0, 0, -1), so this order faces -Z.
    const std::vector<Vector3> tri{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    // Three vertices allow indices 0 to 2, so the 3 at position 2 is refused, and the message
    // names both numbers.
    const AuthoredCase cases[] = {
        {"good", tri, {0, 1, 2}, {}, nullptr},
        {"index out of range", tri, {0, 1, 3}, {}, "triangles[2] = 3"},
        {"negative index", tri, {0, -1, 2}, {}, "negative"},
        {"not whole triangles", tri, {0, 1}, {}, "multiple of 3"},
        {"short uv list", tri, {0, 1, 2}, {{0, 0}}, "uv has 1"},
    };
    for (const AuthoredCase& c : cases) {
        SCOPED_TRACE(c.name);
        // World and log capture are made anew for each case, so a message from an earlier one
        // can't satisfy the checks.
        engine::testing::HeadlessWorld w;
        LogCapture log;
        GameObject* go = GameObject::Create("Wall");
        auto* filter = go->AddComponent<MeshFilter>();
        filter->vertices = c.vertices;
        filter->triangles = c.triangles;
        filter->uv = c.uv;
        const Mesh* mesh = filter->sharedMesh();
        if (!c.error) {
            ASSERT_NE(mesh, nullptr);
            // Computed normals face the front: a clockwise triangle on XY seen from -Z.
            EXPECT_NEAR(mesh->normals[0].z, -1, 1e-5f);
        } else {
            EXPECT_EQ(mesh, nullptr);
            EXPECT_TRUE(log.Contains(c.error));
            EXPECT_TRUE(log.Contains("/Wall"));
        }
    }
}

TEST(MeshTest, FilterFollowsPrimitiveChangesMadeAfterCreation) {
    engine::testing::HeadlessWorld w;
    auto* filter = GameObject::Create("Box")->AddComponent<MeshFilter>();
    // Asked once while there is nothing to build from: this null must not stick when the primitive
    // is set later.
    EXPECT_EQ(filter->sharedMesh(), nullptr);
    filter->primitive = PrimitiveType::Cube;
    EXPECT_EQ(filter->sharedMesh(), Mesh::Primitive(PrimitiveType::Cube).get());
}

} // namespace
