#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "kits/npc/NavCrowd.h"
#include "kits/npc/NavMesh.h"
#include "kits/npc/NavMeshSettings.h"

#include <memory>
#include <string>

namespace kits::npc {

// The walkable surface of a level: when the level loads it builds (or reuses, for the same level
// content) the navmesh from the level's static colliders on `layerMask`, and moves every agent on it
// at each physics step. One per level; agents find it themselves.
class NavMeshSurface : public engine::Component {
public:
    NavMeshSettings settings;
    int32_t layerMask = engine::Physics::DefaultRaycastLayers;

    // The surface of the running level (baked on first use), or null when there is none or it
    // failed to build.
    static NavMeshSurface* Find();

    // Builds the navmesh from the level as it stands; false with error() set when it cannot.
    bool Bake();
    const std::string& error() const { return error_; }
    NavCrowd* crowd() { return crowd_.get(); }
    const NavMesh* mesh() const { return mesh_.get(); }
    // Counts bakes: agents that joined an earlier crowd join the new one.
    int generation() const { return generation_; }

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    STRIKE_REFLECT(NavMeshSurface, engine::Component) {
        r.Field("settings", &NavMeshSurface::settings);
        r.Field("layerMask", &NavMeshSurface::layerMask);
    }

private:
    static inline engine::Ref<NavMeshSurface> current_;
    std::shared_ptr<const NavMesh> mesh_;
    std::unique_ptr<NavCrowd> crowd_;
    std::string error_;
    bool baked_ = false;
    int generation_ = 0;
};

} // namespace kits::npc
