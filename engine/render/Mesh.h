#pragma once
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The built-in shapes, sized like the engine the game was written for: a unit cube, a sphere of
// diameter 1, a capsule and a cylinder 2 high and 1 wide, a 10x10 plane facing up, a unit quad
// facing -Z.
enum class PrimitiveType : uint8_t { None = 0, Cube, Sphere, Capsule, Cylinder, Plane, Quad };

// Triangle geometry in object space. Front faces wind clockwise seen from the front.
// Optional attributes are either empty or as long as vertices.
class Mesh {
public:
    Mesh();
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color32> colors;
    std::vector<uint32_t> triangles; // three indices per triangle

    // Never reused within a process: GPU caches key on it.
    uint64_t id() const { return id_; }
    // Bumped by every Recalculate/MarkChanged so caches reupload.
    uint32_t version() const { return version_; }
    const Bounds& bounds() const { return bounds_; }

    // Smooth normals, averaged over the triangles that share a vertex.
    void RecalculateNormals();
    void RecalculateBounds();
    // Call after editing the arrays by hand (bounds follow).
    void MarkChanged();
    // Index ranges, attribute lengths and finite positions; a message for the author on failure.
    bool Validate(std::string& error) const;

    // The shared mesh of a built-in shape (null for None); built once.
    static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);
    static std::unique_ptr<Mesh> Create(PrimitiveType type);

    // Called (on the main thread) with the id of every mesh as it is freed, so GPU copies can go.
    using ReleaseListener = std::function<void(uint64_t id)>;
    static int AddReleaseListener(ReleaseListener listener);
    static void RemoveReleaseListener(int handle);

private:
    uint64_t id_;
    uint32_t version_ = 1;
    Bounds bounds_;
};

} // namespace engine
