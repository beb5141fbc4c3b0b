/*
 * Builds the built-in shapes and keeps a mesh's derived data and identity. Create hands an empty
 * mesh to Builder, whose helpers append vertices and pass every triangle through Tri, then
 * MarkChanged sets the bounds and version; Primitive caches the results under a lock. Caches
 * elsewhere follow a mesh by its id and version, and the destructor reports the id to the
 * registered listeners. The arrays are public, so code that edits them must call MarkChanged
 * afterwards.
 */
#include "engine/render/Mesh.h"

#include "engine/math/Mathf.h"

#include <atomic>
#include <cmath>
#include <mutex>
#include <utility>

namespace engine {
namespace {
// Atomic, so meshes made on different threads still get distinct ids. Counting starts at 1, which
// leaves 0 unused.
std::atomic<uint64_t> nextMeshId{1};

struct Listeners {
    std::vector<std::pair<int, Mesh::ReleaseListener>> items;
    int next = 1;
};
// Kept for the whole process: shared meshes are freed during static destruction.
Listeners& ReleaseListeners() {
    static Listeners* l = new Listeners;
    return *l;
}

// Grows a mesh triangle by triangle; winding is taken from the vertex normals so every generator
// can list corners in whatever order is natural to it.
struct Builder {
    Mesh& m;
    // Pushes to all three arrays together, which keeps the attribute lengths equal to the vertex
    // count as Validate requires.
    uint32_t Add(Vector3 p, Vector3 n, Vector2 t) {
        m.vertices.push_back(p);
        m.normals.push_back(n);
        m.uv.push_back(t);
        return static_cast<uint32_t>(m.vertices.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        // Copies of the positions, taken in the order given; the corners may be swapped further
        // down, so the normals must already be stored for all three.
        const Vector3 pa = m.vertices[a], pb = m.vertices[b], pc = m.vertices[c];
        const Vector3 face = Vector3::Cross(pb - pa, pc - pa);
        if (face.sqrMagnitude() < 1e-14f) return; // poles of a sphere: no area
        // Clockwise from the front means Cross(b - a, c - a) points out of the front face.
        if (Vector3::Dot(face, m.normals[a] + m.normals[b] + m.normals[c]) < 0) std::swap(b, c);
        m.triangles.insert(m.triangles.end(), {a, b, c});
    }
    // Corners must follow each other around the rim, in either direction; the two triangles share
    // the diagonal a to c.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    // A flat rectangle around centre with outward normal n; halfRight/halfUp span it.
    void Face(Vector3 center, Vector3 n, Vector3 halfUp, float halfRight, int divisions = 1) {
        // Only the direction of halfUp counts here, so halfRight alone sets the width. For the
        // Quad shape, n = (0,0,-1) and up = (0,1,0) give r = (0.5,0,0), which puts u = 0 at x =
        // -0.5.
        const Vector3 r = Vector3::Cross(n, halfUp.normalized()) * halfRight;
        const uint32_t base = static_cast<uint32_t>(m.vertices.size());
        for (int j = 0; j <= divisions; ++j)
            for (int i = 0; i <= divisions; ++i) {
                // The grid has divisions + 1 points a side, so u and v reach 1. The factors u * 2
                // - 1 and v * 2 - 1 turn 0..1 into -1..1 around the centre.
                const float u = static_cast<float>(i) / divisions, v = static_cast<float>(j) / divisions;
                Add(center + r * (u * 2 - 1) + halfUp * (v * 2 - 1), n, {u, v});
            }
        const uint32_t row = static_cast<uint32_t>(divisions + 1);
        for (uint32_t j = 0; j < static_cast<uint32_t>(divisions); ++j)
            for (uint32_t i = 0; i < static_cast<uint32_t>(divisions); ++i) {
                const uint32_t k = base + j * row + i;
                // Going up one row adds row to the index. With divisions = 10, row is 11, and the
                // first cell uses corners 0, 11, 12 and 1.
                Quad(k, k + row, k + row + 1, k + 1);
            }
    }
    // Rings of a surface of revolution around Y: (radius, y, normal) per ring, bottom to top.
    struct Ring {
        float radius, y;
        Vector3 normalAt0; // normal at angle 0 (towards +Z); turned with the ring
    };
    void Revolve(const std::vector<Ring>& rings, int slices) {
        const uint32_t base = static_cast<uint32_t>(m.vertices.size());
        const uint32_t row = static_cast<uint32_t>(slices + 1);
        // Needs at least two rings, because v divides by their count less one.
        for (size_t k = 0; k < rings.size(); ++k) {
            // The last vertex of a ring repeats the position of the first but has u = 1 instead of
            // 0. Sharing one vertex would squeeze the whole texture backwards into the last slice.
            for (int j = 0; j <= slices; ++j) {
                const float phi = 2 * Mathf::PI * static_cast<float>(j) / slices;
                const float s = std::sin(phi), c = std::cos(phi);
                const Ring& ring = rings[k];
                // Turns the normal by the same angle as the position. With 24 slices, j = 6 is a
                // quarter turn, so a normal of (0,0,1) becomes (1,0,0). The x of normalAt0 is
                // ignored.
                const Vector3 n{ring.normalAt0.z * s, ring.normalAt0.y, ring.normalAt0.z * c};
                Add({ring.radius * s, ring.y, ring.radius * c}, n.normalized(),
                    {static_cast<float>(j) / slices, static_cast<float>(k) / static_cast<float>(rings.size() - 1)});
            }
        }
        for (uint32_t k = 0; k + 1 < rings.size(); ++k)
            for (uint32_t j = 0; j < static_cast<uint32_t>(slices); ++j) {
                const uint32_t a = base + k * row + j;
                Quad(a, a + 1, a + row + 1, a + row);
            }
    }
    // A flat disc at height y facing up or down.
    void Cap(float radius, float y, bool up, int slices) {
        const Vector3 n = up ? Vector3::up() : Vector3::down();
        // The cap has its own centre and rim vertices even where a side wall ends at the same
        // place, since one vertex cannot hold both the flat and the sideways normal.
        const uint32_t center = Add({0, y, 0}, n, {0.5f, 0.5f});
        const uint32_t first = static_cast<uint32_t>(m.vertices.size());
        for (int j = 0; j <= slices; ++j) {
            const float phi = 2 * Mathf::PI * static_cast<float>(j) / slices;
            const float s = std::sin(phi), c = std::cos(phi);
            Add({radius * s, y, radius * c}, n, {0.5f + 0.5f * s, 0.5f + 0.5f * c});
        }
        for (uint32_t j = 0; j < static_cast<uint32_t>(slices); ++j) Tri(center, first + j, first + j + 1);
    }
};

void AddHemisphere(std::vector<Builder::Ring>& rings, float radius, float centerY, bool top, int stacks) {
    for (int i = 0; i <= stacks; ++i) {
        // Bottom: latitude -90..0; top: 0..90. The equator ring is shared by the caller's order.
        const float t = static_cast<float>(i) / stacks;
        // With 8 stacks, i = 4 of the bottom half gives t = 0.5 and a latitude of -45 degrees, so
        // a radius of 0.5 yields a ring of radius 0.354 that lies 0.354 below centerY.
        const float lat = top ? t * 0.5f * Mathf::PI : (t - 1) * 0.5f * Mathf::PI;
        const float c = std::cos(lat), s = std::sin(lat);
        rings.push_back({radius * c, centerY + radius * s, {0, s, c}});
    }
}
} // namespace

Mesh::Mesh() : id_(nextMeshId.fetch_add(1)) {}

Mesh::~Mesh() {
    // A listener must not add or remove listeners from inside the call, as that changes the vector
    // being walked.
    for (auto& [handle, fn] : ReleaseListeners().items) fn(id_);
}

int Mesh::AddReleaseListener(ReleaseListener listener) {
    Listeners& l = ReleaseListeners();
    l.items.emplace_back(l.next, std::move(listener));
    return l.next++;
}

void Mesh::RemoveReleaseListener(int handle) {
    auto& items = ReleaseListeners().items;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].first == handle) {
            items.erase(items.begin() + static_cast<long>(i));
            return;
        }
}

// Leaves version_ alone; MarkChanged is the call that updates both.
void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = Bounds{};
        return;
    }
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero());
    // Testing t + 2 ignores one or two leftover indices and cannot wrap around on an empty list.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        // This may run on a mesh that was not validated, so triangles pointing past the vertices
        // are passed over.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Area-weighted, so small slivers do not bend big faces.
        const Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (Vector3& n : normals) {
        n = n.normalized();
        // Vertices that no triangle uses, or whose faces cancel out, would otherwise keep a zero
        // normal.
        if (n.sqrMagnitude() == 0) n = Vector3::up();
    }
    ++version_;
}

void Mesh::MarkChanged() {
    RecalculateBounds();
    ++version_;
}

// Stops at the first problem and writes error only on failure; MeshFilter::Rebuild relies on this
// by testing the text instead of the result. A mesh with no data at all passes.
bool Mesh::Validate(std::string& error) const {
    if (triangles.size() % 3 != 0) {
        error = "triangles has " + std::to_string(triangles.size()) + " indices, not a multiple of 3";
        return false;
    }
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] >= vertices.size()) {
            error = "triangles[" + std::to_string(i) + "] = " + std::to_string(triangles[i]) + " but there are only " +
                    std::to_string(vertices.size()) + " vertices";
            return false;
        }
    for (size_t i = 0; i < vertices.size(); ++i)
        if (!std::isfinite(vertices[i].x) || !std::isfinite(vertices[i].y) || !std::isfinite(vertices[i].z)) {
            error = "vertices[" + std::to_string(i) + "] is not a finite point";
            return false;
        }
    auto lengthOk = [&](size_t n, const char* what) {
        if (n == 0 || n == vertices.size()) return true;
        error = std::string(what) + " has " + std::to_string(n) + " entries for " + std::to_string(vertices.size()) +
                " vertices";
        return false;
    };
    return lengthOk(normals.size(), "normals") && lengthOk(uv.size(), "uv") && lengthOk(colors.size(), "colors");
}

std::unique_ptr<Mesh> Mesh::Create(PrimitiveType type) {
    auto mesh = std::make_unique<Mesh>();
    Builder b{*mesh};
    constexpr int kSlices = 24;
    switch (type) {
    case PrimitiveType::None: return nullptr;
    case PrimitiveType::Cube: {
        const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
        for (int a = 0; a < 3; ++a)
            for (float sign : {1.0f, -1.0f}) {
                const Vector3 n = axes[a] * sign;
                // The top and bottom faces need another up vector, because Vector3::up() is
                // parallel to their normal and the cross product in Face would be zero.
                const Vector3 up = a == 1 ? Vector3::forward() * sign : Vector3::up();
                b.Face(n * 0.5f, n, up * 0.5f, 0.5f);
            }
        break;
    }
    case PrimitiveType::Sphere: {
        std::vector<Builder::Ring> rings;
        AddHemisphere(rings, 0.5f, 0, false, 8);
        // Both halves include the equator at the same height, so one copy goes. 9 + 9 - 1 leaves
        // 17 rings.
        rings.pop_back();
        AddHemisphere(rings, 0.5f, 0, true, 8);
        b.Revolve(rings, kSlices);
        break;
    }
    case PrimitiveType::Capsule: {
        std::vector<Builder::Ring> rings;
        AddHemisphere(rings, 0.5f, -0.5f, false, 6);
        // Both equator rings stay this time: they lie at y = -0.5 and y = 0.5, and the band
        // between them is the straight side.
        AddHemisphere(rings, 0.5f, 0.5f, true, 6);
        b.Revolve(rings, kSlices);
        break;
    }
    case PrimitiveType::Cylinder: {
        b.Revolve({{0.5f, -1, {0, 0, 1}}, {0.5f, 1, {0, 0, 1}}}, kSlices);
        b.Cap(0.5f, 1, true, kSlices);
        b.Cap(0.5f, -1, false, kSlices);
        break;
    }
    // Ten divisions over a width of 10 give cells of one unit, from 11 x 11 vertices.
    case PrimitiveType::Plane: b.Face(Vector3::zero(), Vector3::up(), Vector3::forward() * 5.0f, 5.0f, 10); break;
    case PrimitiveType::Quad: b.Face(Vector3::zero(), Vector3::back(), Vector3::up() * 0.5f, 0.5f); break;
    }
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
    static std::mutex mutex;
    static std::shared_ptr<const Mesh> cache[7];
    const auto index = static_cast<size_t>(type);
    // The 7 is the number of PrimitiveType values and must grow with the enum, as must the cache
    // size. Values outside it are turned away before they index the cache.
    if (type == PrimitiveType::None || index >= 7) return nullptr;
    // Held while building too, so threads that ask for the same shape first still share one mesh.
    std::lock_guard lock(mutex);
    if (!cache[index]) cache[index] = std::shared_ptr<const Mesh>(Create(type).release());
    return cache[index];
}

} // namespace engine
