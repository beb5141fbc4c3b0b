/*
 * Bakes the level's navmesh and crowd on the first Awake or Find, whichever comes sooner, then
 * moves the crowd at each physics step. A failed bake leaves no crowd, so Find returns null and
 * FixedUpdate does nothing.
 */
#include "kits/npc/NavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "kits/npc/NavDebugView.h"

namespace kits::npc {

NavMeshSurface* NavMeshSurface::Find() {
    if (!current_) {
        engine::World* world = engine::World::current();
        if (world) current_ = world->FindObjectOfType<NavMeshSurface>();
    }
    NavMeshSurface* surface = current_.get();
    if (surface && !surface->baked_) surface->Bake();
    return surface && surface->crowd_ ? surface : nullptr;
}

bool NavMeshSurface::Bake() {
    // Set before building, so that after a failure neither Find nor Awake tries again and logs the
    // same error; only a direct call to Bake does.
    baked_ = true;
    ++generation_;
    crowd_.reset();
    mesh_ = NavMesh::Cached(NavGeometry::FromLevel(layerMask), settings, error_);
    if (!mesh_) {
        engine::Log::Error("NavMeshSurface on " + gameObject()->name() + ": " + error_);
        return false;
    }
    crowd_ = std::make_unique<NavCrowd>(mesh_);
    return true;
}

void NavMeshSurface::Awake() {
    if (!current_) current_ = this;
    if (!baked_) Bake();
    if (NavDebugView::enabled && mesh_) NavDebugView::Show(*this);
}

void NavMeshSurface::FixedUpdate() {
    if (crowd_) crowd_->Update(engine::Time::fixedDeltaTime());
}

void NavMeshSurface::OnDestroy() {
    if (current_.get() == this) current_ = nullptr;
}

} // namespace kits::npc
