/*
 * Keeps a Detour crowd of agents walking on one navmesh. Add snaps a point to the mesh and returns
 * the agent's slot index, the handle that the other methods take. MoveTo, Stop and SetSpeed record
 * what an agent should do, and Update then plans, steers and moves the agents. Position, Velocity,
 * Arrived and Corners read back the state that the last Update left.
 */
#include "kits/npc/NavCrowd.h"

#include "kits/npc/NavMesh.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cstring>

namespace kits::npc {
using engine::Vector3;

namespace {
// Half extents of the search box, so a point finds mesh up to 2 to either side and 4 above or
// below.
constexpr float kReach[3] = {2, 4, 2};
}

NavCrowd::NavCrowd(std::shared_ptr<const NavMesh> mesh) : mesh_(std::move(mesh)) {
    crowd_ = dtAllocCrowd();
    crowd_->init(kMaxAgents, kMaxRadius, mesh_->detour());
    // Soldiers walk in small groups: a coarse velocity search avoids them well enough at a
    // fraction of the finest one's cost.
    dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 1;
    // Add selects this same slot 0 through obstacleAvoidanceType, so the two numbers must stay in
    // step.
    crowd_->setObstacleAvoidanceParams(0, &avoid);
}

// The crowd points into the navmesh. The body runs before the members are destroyed, so the crowd
// is gone before mesh_ lets go of it.
NavCrowd::~NavCrowd() { dtFreeCrowd(crowd_); }

int NavCrowd::Add(Vector3 at, float radius, float height, float speed) {
    const dtNavMeshQuery* query = crowd_->getNavMeshQuery();
    const float p[3] = {at.x, at.y, at.z};
    dtPolyRef ref = 0;
    float snapped[3];
    // Finding nothing in the box is still a success to Detour, with a reference of 0, hence both
    // tests.
    if (dtStatusFailed(query->findNearestPoly(p, kReach, crowd_->getFilter(0), &ref, snapped)) || !ref) return -1;
    dtCrowdAgentParams params{};
    params.radius = std::min(radius, kMaxRadius);
    params.height = height;
    params.maxAcceleration = 12;
    params.maxSpeed = speed;
    // Both ranges grow with the clamped radius: 0.5 gives 4 for neighbours and 15 for shortening
    // the path.
    params.collisionQueryRange = params.radius * 8;
    params.pathOptimizationRange = params.radius * 30;
    params.separationWeight = 2;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.obstacleAvoidanceType = 0;
    return crowd_->addAgent(snapped, &params);
}

void NavCrowd::Remove(int handle) {
    if (handle >= 0) crowd_->removeAgent(handle);
}

bool NavCrowd::MoveTo(int handle, Vector3 goal) {
    if (handle < 0) return false;
    const float p[3] = {goal.x, goal.y, goal.z};
    dtPolyRef ref = 0;
    float snapped[3];
    if (dtStatusFailed(crowd_->getNavMeshQuery()->findNearestPoly(p, kReach, crowd_->getFilter(0), &ref, snapped)) ||
        !ref)
        return false;
    return crowd_->requestMoveTarget(handle, ref, snapped);
}

void NavCrowd::Stop(int handle) {
    if (handle < 0) return;
    // The agent ends up in the velocity target state, which Arrived counts as arrived.
    crowd_->resetMoveTarget(handle);
    // Standing still at once, not after braking.
    const float zero[3] = {0, 0, 0};
    crowd_->requestMoveVelocity(handle, zero);
}

void NavCrowd::SetSpeed(int handle, float speed) {
    if (handle < 0) return;
    const dtCrowdAgent* a = crowd_->getAgent(handle);
    if (!a || !a->active || a->params.maxSpeed == speed) return;
    // The update replaces the whole parameter set, so the current one is copied and one field
    // changed.
    dtCrowdAgentParams params = a->params;
    params.maxSpeed = speed;
    crowd_->updateAgentParameters(handle, &params);
}

Vector3 NavCrowd::Position(int handle) const {
    const dtCrowdAgent* a = handle >= 0 ? crowd_->getAgent(handle) : nullptr;
    return a ? Vector3{a->npos[0], a->npos[1], a->npos[2]} : Vector3{};
}

Vector3 NavCrowd::Velocity(int handle) const {
    const dtCrowdAgent* a = handle >= 0 ? crowd_->getAgent(handle) : nullptr;
    return a ? Vector3{a->vel[0], a->vel[1], a->vel[2]} : Vector3{};
}

bool NavCrowd::Arrived(int handle, float within) const {
    const dtCrowdAgent* a = handle >= 0 ? crowd_->getAgent(handle) : nullptr;
    if (!a || !a->active) return true;
    // With no goal there is nothing to wait for, so a caller waiting on an idle agent goes on.
    if (a->targetState == DT_CROWDAGENT_TARGET_NONE || a->targetState == DT_CROWDAGENT_TARGET_VELOCITY) return true;
    if (a->targetState != DT_CROWDAGENT_TARGET_VALID) return false; // still planning
    const float* end = a->corridor.getTarget();
    // Height is left out. With within at 0.3, offsets of 0.2 and 0.2 give 0.08 against 0.09, which
    // is near enough.
    const float dx = end[0] - a->npos[0], dz = end[2] - a->npos[2];
    return dx * dx + dz * dz <= within * within;
}

int NavCrowd::Corners(int handle, Vector3* out, int count) const {
    const dtCrowdAgent* a = handle >= 0 ? crowd_->getAgent(handle) : nullptr;
    if (!a || !a->active) return 0;
    const int n = std::min(count, a->ncorners);
    for (int i = 0; i < n; ++i) out[i] = {a->cornerVerts[i * 3], a->cornerVerts[i * 3 + 1], a->cornerVerts[i * 3 + 2]};
    return n;
}

int NavCrowd::activeCount() const {
    int n = 0;
    // The agent count is the crowd's capacity, not the number in use, so free slots have to be
    // skipped.
    for (int i = 0; i < crowd_->getAgentCount(); ++i)
        if (crowd_->getAgent(i)->active) ++n;
    return n;
}

void NavCrowd::Update(float dt) { crowd_->update(dt, nullptr); }

} // namespace kits::npc
