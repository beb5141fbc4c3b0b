/*
 * Draws a navmesh and its agents' paths as coloured, unlit meshes. Show runs once: it creates a
 * root object carrying the view, fills a polygon layer that stays as it is, and adds an empty
 * layer for paths. LateUpdate then rebuilds the path mesh from the crowd's corners on one frame in
 * six. The surface is held by plain pointer and must already have its navmesh when Show is called.
 */
#include "kits/npc/NavDebugView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "kits/npc/NavMeshSurface.h"

#include <array>

namespace kits::npc {
using engine::Vector3;

namespace {

std::shared_ptr<engine::Material> Unlit(engine::Color color) {
    auto m = std::make_shared<engine::Material>();
    m->color = color;
    m->unlit = true;
    return m;
}

// Makes a child object with its own filter and renderer, and returns the filter so the caller can
// set the mesh. Shadows are off, so the overlay does not darken the level under it.
engine::MeshFilter* Layer(engine::Transform* parent, const char* name, std::shared_ptr<engine::Material> material) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    auto* filter = go->AddComponent<engine::MeshFilter>();
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->castShadows = false;
    renderer->receiveShadows = false;
    renderer->SetMaterial(std::move(material));
    return filter;
}

} // namespace

NavDebugView* NavDebugView::Show(NavMeshSurface& surface) {
    engine::GameObject* root = engine::GameObject::Create("NavMesh Debug");
    auto* view = root->AddComponent<NavDebugView>();
    view->surface_ = &surface;

    // Polygons in alternating shades of teal, so neighbours can be told apart.
    auto mesh = std::make_shared<engine::Mesh>();
    std::vector<Vector3> corners;
    // The small lift keeps the polygons from flickering against the floor they lie on.
    surface.mesh()->Triangles(corners, 0.04f);
    mesh->vertices = corners;
    mesh->normals.assign(corners.size(), Vector3::up());
    mesh->colors.resize(corners.size());
    for (size_t i = 0; i < corners.size(); ++i) {
        // Dividing by 3 gives the triangle number, so a triangle's three corners share a shade.
        // Vertex 4 is in triangle 1 and gets 25; the largest shade is 50, and 170 + 50 still fits
        // a byte.
        const auto shade = static_cast<uint8_t>(((i / 3) % 3) * 25);
        mesh->colors[i] = {static_cast<uint8_t>(40 + shade), static_cast<uint8_t>(170 + shade),
                           static_cast<uint8_t>(160 + shade), 255};
    }
    mesh->triangles.resize(corners.size());
    // Triangles writes three unshared corners per triangle, so the indices simply count up.
    for (size_t i = 0; i < corners.size(); ++i) mesh->triangles[i] = static_cast<uint32_t>(i);
    mesh->MarkChanged();
    Layer(root->transform(), "Polygons", Unlit(engine::Color::white()))->SetMesh(mesh);

    view->paths_ = Layer(root->transform(), "Paths", Unlit(engine::Color{1.0f, 0.55f, 0.1f, 1}));
    view->pathMesh_ = std::make_shared<engine::Mesh>();
    return view;
}

void NavDebugView::LateUpdate() {
    // The counter moves only when the earlier tests pass. It draws at 1, 7, 13 and so on, so the
    // first usable frame shows paths at once.
    if (!surface_ || surface_->IsDestroyed() || !surface_->crowd() || ++frame_ % 6 != 1) return;
    const NavCrowd& crowd = *surface_->crowd();
    engine::Mesh& m = *pathMesh_;
    m.vertices.clear();
    m.triangles.clear();
    // One more than the corners asked for, as the agent's own position comes first.
    std::array<Vector3, 9> points{};
    constexpr float kHalfWidth = 0.07f, kLift = 0.1f;
    for (int h = 0; h < NavCrowd::kMaxAgents; ++h) {
        std::array<Vector3, 8> corners{};
        const int n = crowd.Corners(h, corners.data(), static_cast<int>(corners.size()));
        if (n == 0) continue;
        points[0] = crowd.Position(h);
        for (int i = 0; i < n; ++i) points[static_cast<size_t>(i + 1)] = corners[static_cast<size_t>(i)];
        for (int i = 0; i < n; ++i) {
            const Vector3 a = points[static_cast<size_t>(i)] + Vector3::up() * kLift;
            const Vector3 b = points[static_cast<size_t>(i + 1)] + Vector3::up() * kLift;
            Vector3 along = b - a;
            along.y = 0;
            // Skips steps under 1 mm on the flat, including purely vertical ones, which have no
            // sideways direction to widen along.
            if (along.sqrMagnitude() < 1e-6f) continue;
            const Vector3 side = Vector3::Cross(Vector3::up(), along.normalized()) * kHalfWidth;
            // Wound clockwise seen from above, so the ribbon faces up.
            const auto base = static_cast<uint32_t>(m.vertices.size());
            m.vertices.insert(m.vertices.end(), {a - side, a + side, b + side, b - side});
            m.triangles.insert(m.triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
    }
    m.normals.assign(m.vertices.size(), Vector3::up());
    m.MarkChanged();
    paths_->SetMesh(pathMesh_);
}

} // namespace kits::npc
