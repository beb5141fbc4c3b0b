#pragma once
#include "engine/math/Vector3.h"

#include <memory>

class dtCrowd;

namespace kits::npc {

class NavMesh;

// Moves agents over one navmesh with local avoidance. Handles are small integers; a removed
// handle's slot is reused. Nothing allocates after construction.
class NavCrowd {
public:
    static constexpr int kMaxAgents = 128;
    static constexpr float kMaxRadius = 1.0f;

    explicit NavCrowd(std::shared_ptr<const NavMesh> mesh);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    const NavMesh& mesh() const { return *mesh_; }

    // Puts an agent on the mesh at the polygon nearest `at` (within 2 m); -1 when there is none
    // or the crowd is full.
    int Add(engine::Vector3 at, float radius, float height, float speed);
    void Remove(int handle);
    // Sends the agent towards `goal`, or as near to it as the mesh allows. False when the goal
    // has no mesh within 2 m.
    bool MoveTo(int handle, engine::Vector3 goal);
    void Stop(int handle);
    void SetSpeed(int handle, float speed);

    engine::Vector3 Position(int handle) const;
    engine::Vector3 Velocity(int handle) const;
    // True once the agent stands at the end of its path (the goal, or the nearest reachable point).
    bool Arrived(int handle, float within = 0.3f) const;
    // Corners of the agent's path still ahead of it (at most count), for the debug view.
    int Corners(int handle, engine::Vector3* out, int count) const;
    int activeCount() const;

    void Update(float dt);

private:
    std::shared_ptr<const NavMesh> mesh_;
    dtCrowd* crowd_ = nullptr;
};

} // namespace kits::npc
