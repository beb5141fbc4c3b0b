/*
 * Turns the authored fields into a drawable mesh when it is first asked for. sharedMesh compares
 * the fields with what the last build recorded and calls Rebuild on a difference; SetMesh switches
 * that comparison off until Rebuild is called.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {
// Authored blocks read best with hard edges: every triangle gets its own corners and face normal.
void Facet(Mesh& m) {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<Color32> colors;
    vertices.reserve(m.triangles.size());
    m.normals.clear();
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const uint32_t idx[3] = {m.triangles[t], m.triangles[t + 1], m.triangles[t + 2]};
        // Indexes without checks, so Validate must have passed first.
        const Vector3 n =
            Vector3::Cross(m.vertices[idx[1]] - m.vertices[idx[0]], m.vertices[idx[2]] - m.vertices[idx[0]])
                .normalized();
        for (uint32_t i : idx) {
            vertices.push_back(m.vertices[i]);
            m.normals.push_back(n);
            if (!m.uv.empty()) uv.push_back(m.uv[i]);
            if (!m.colors.empty()) colors.push_back(m.colors[i]);
        }
    }
    m.vertices = std::move(vertices);
    m.uv = std::move(uv);
    m.colors = std::move(colors);
    // Each corner is now its own vertex, so index i is simply i: a square of 4 vertices and 6
    // indices ends with 6 vertices.
    for (size_t i = 0; i < m.triangles.size(); ++i) m.triangles[i] = static_cast<uint32_t>(i);
}
} // namespace

const Mesh* MeshFilter::sharedMesh() {
    if (!built_ || (!fromCode_ && (primitive != builtPrimitive_ || vertices.size() != builtVertices_ ||
                                   triangles.size() != builtTriangles_)))
        Rebuild();
    return mesh_.get();
}

void MeshFilter::SetMesh(std::shared_ptr<const Mesh> mesh) {
    // A null mesh counts as set too: sharedMesh then returns null and does not fall back to the
    // authored fields.
    mesh_ = std::move(mesh);
    built_ = true;
    fromCode_ = true;
}

void MeshFilter::Rebuild() {
    // Recorded before anything can fail, so a malformed list is not rebuilt and logged again at
    // each sharedMesh call.
    built_ = true;
    fromCode_ = false;
    builtPrimitive_ = primitive;
    builtVertices_ = vertices.size();
    builtTriangles_ = triangles.size();
    mesh_.reset();
    // Any authored vertices take precedence over the primitive.
    if (vertices.empty()) {
        mesh_ = Mesh::Primitive(primitive);
        return;
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = vertices;
    std::string error;
    // Must come before the conversion to unsigned, where -1 would turn into 4294967295 and the
    // message would mislead.
    for (size_t i = 0; i < triangles.size() && error.empty(); ++i)
        if (triangles[i] < 0) error = "triangles[" + std::to_string(i) + "] is negative";
    if (error.empty()) {
        mesh->triangles.assign(triangles.begin(), triangles.end());
        mesh->normals = normals;
        mesh->uv = uv;
        mesh->colors.reserve(colors.size());
        for (const Color& c : colors) mesh->colors.push_back(ToColor32(c));
        mesh->Validate(error);
    }
    if (!error.empty()) {
        const std::string where = gameObject() ? gameObject()->path() : std::string("a mesh filter");
        Log::Error("MeshFilter of " + where + ": " + error + "; nothing is drawn");
        return;
    }
    // Must precede MarkChanged, so the bounds cover the final vertices.
    if (mesh->normals.empty()) Facet(*mesh);
    mesh->MarkChanged();
    mesh_ = std::move(mesh);
}

} // namespace engine
