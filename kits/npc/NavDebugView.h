#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

#include <memory>
#include <vector>

namespace engine {
class Mesh;
class MeshFilter;
} // namespace engine

namespace kits::npc {

class NavMeshSurface;

// For level authors: the navmesh's polygons drawn over the floor, and every agent's path ahead of
// it as a ribbon, refreshed a few times a second. Off unless the game was started to show it.
class NavDebugView : public engine::Component {
public:
    // Set by the game from its command line before a level loads.
    static inline bool enabled = false;

    // Adds the view to the running level (in world space, beside the surface's object).
    static NavDebugView* Show(NavMeshSurface& surface);

    void LateUpdate() override;

private:
    NavMeshSurface* surface_ = nullptr;
    engine::MeshFilter* paths_ = nullptr;
    std::shared_ptr<engine::Mesh> pathMesh_;
    int frame_ = 0;
};

} // namespace kits::npc
