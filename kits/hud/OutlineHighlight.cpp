/*
 * Builds an outline from enlarged copies of a target's meshes. SetTarget removes the old shells,
 * then walks the target's renderers and hangs one shell under each usable one, so the shells move
 * with their sources. The shells share one material, which is made on first use and kept across
 * targets. Colour and width are read while the shells are built, so a change to width shows only
 * with the next target.
 */
#include "kits/hud/OutlineHighlight.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace kits::hud {

namespace {
constexpr float kCollapsed = 1e-3f; // metres
} // namespace

size_t OutlineHighlight::ShellCount() const {
    return static_cast<size_t>(std::count_if(shells_.begin(), shells_.end(), [](const auto& s) { return bool(s); }));
}

void OutlineHighlight::Clear() {
    // A shell is a child of the object it outlines and may already be gone with it, hence the test
    // before destroying.
    for (const auto& shell : shells_)
        if (engine::GameObject* go = shell.get()) engine::Destroy(go);
    shells_.clear();
}

void OutlineHighlight::SetTarget(engine::GameObject* target) {
    // A null request returns early only when no shells are listed. If the target reference already
    // reads null but shells remain, they still get cleared.
    if (target_.get() == target && (target || shells_.empty())) return;
    Clear();
    target_ = target;
    if (!target) return;
    if (!material_) material_ = std::make_shared<engine::Material>();
    material_->color = color;
    material_->unlit = true;

    std::vector<engine::MeshRenderer*> renderers;
    target->GetComponentsInChildren(renderers);
    for (engine::MeshRenderer* source : renderers) {
        engine::MeshFilter* filter = source->filter();
        const engine::Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
        // Skipping renderers that draw only back faces keeps a shell from getting a shell of its
        // own.
        if (!mesh || source->backFacesOnly) continue;
        // A collapsed mesh (scaled to nothing until it is revealed) would get a huge shell.
        const engine::Vector3 world = source->transform()->lossyScale();
        const engine::Vector3 size = mesh->bounds().size();
        if (std::abs(size.x * world.x) < kCollapsed || std::abs(size.y * world.y) < kCollapsed ||
            std::abs(size.z * world.z) < kCollapsed)
            continue;
        engine::GameObject* shell = engine::GameObject::Create("Outline", source->transform());
        shell->SetLayer(source->gameObject()->layer());
        auto* shellFilter = shell->AddComponent<engine::MeshFilter>();
        shellFilter->primitive = filter->primitive;
        shellFilter->vertices = filter->vertices;
        shellFilter->triangles = filter->triangles;
        shellFilter->normals = filter->normals;
        auto* renderer = shell->AddComponent<engine::MeshRenderer>();
        renderer->SetMaterial(material_);
        renderer->castShadows = false;
        renderer->receiveShadows = false;
        renderer->backFacesOnly = true;
        // The same rim on every side: inflate each axis by twice the width in world metres, about
        // the mesh's own centre.
        const engine::Bounds& b = mesh->bounds();
        // Works on the size in world metres, so the rim does not depend on the object's scale. A
        // side of 2 at scale 0.5 is 1 m; with width 0.03 the factor is 1.06, which adds 0.03 m at
        // either end.
        auto grow = [&](float local, float scale) {
            const float size = std::abs(local * scale);
            return size > 1e-4f ? 1.0f + 2.0f * width / size : 1.0f;
        };
        const engine::Vector3 k{grow(b.size().x, world.x), grow(b.size().y, world.y), grow(b.size().z, world.z)};
        shell->transform()->SetLocalScale(k);
        // Scaling happens about the object's origin and would push an off-centre mesh away. A
        // centre at 2 with factor 1.06 moves to 2.12, and the offset of -0.12 brings it back to 2.
        shell->transform()->SetLocalPosition(
            engine::Vector3{b.center.x * (1 - k.x), b.center.y * (1 - k.y), b.center.z * (1 - k.z)});
        shells_.emplace_back(shell);
    }
}

} // namespace kits::hud
