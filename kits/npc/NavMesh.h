#pragma once
#include "engine/math/Vector3.h"
#include "kits/npc/NavGeometry.h"
#include "kits/npc/NavMeshSettings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;

namespace kits::npc {

// The walkable surface of a level, built tile by tile from its solid triangles, with the path
// queries agents need. Read-only once built, so one level's navmesh is shared by every replay.
class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds from the geometry; null with a message when the settings or the geometry are unusable.
    static std::shared_ptr<const NavMesh> Build(const NavGeometry& geometry, const NavMeshSettings& settings,
                                                std::string& error);
    // The same, reusing a navmesh already built from equal geometry and settings in this process.
    static std::shared_ptr<const NavMesh> Cached(const NavGeometry& geometry, const NavMeshSettings& settings,
                                                 std::string& error);
    // How many builds Cached has run (the rest were reused).
    static int cacheBuilds();
    static void ClearCache();

    const NavMeshSettings& settings() const { return settings_; }
    int tileCount() const { return tiles_; }
    int polygonCount() const;

    // The point of the mesh nearest to p within reach metres sideways (and twice the agent height
    // up and down); false when there is none.
    bool Nearest(engine::Vector3 p, engine::Vector3& onMesh, float reach = 2) const;
    // The corners of a path from `from` to `to` (both snapped to the mesh), from start to end.
    // A goal that cannot be reached gives the path to the nearest reachable point, and `complete`
    // false. False when either end is off the mesh.
    bool FindPath(engine::Vector3 from, engine::Vector3 to, std::vector<engine::Vector3>& corners,
                  bool* complete = nullptr) const;
    // Whether one can walk in a straight line from `from` to `to` on the mesh.
    bool StraightLine(engine::Vector3 from, engine::Vector3 to) const;

    // Every walkable polygon as triangles (three corners each), lifted by `lift` metres.
    void Triangles(std::vector<engine::Vector3>& out, float lift = 0.05f) const;

    dtNavMesh* detour() const { return mesh_; }

private:
    NavMesh() = default;
    NavMeshSettings settings_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    int tiles_ = 0;
};

} // namespace kits::npc
