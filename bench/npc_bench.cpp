// Enemy agents as a level runs them: 100 agents chasing a moving player across one navmesh (looking
// for it with rays, re-planning, avoiding each other) for 10,000 physics steps, which must allocate
// nothing after a warm-up; and the navmesh build for the test yard and for a yard four times its
// area with the same density of walls and crates (the build time should grow with the area, not faster).
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/AllocationCounter.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "kits/npc/EnemyAgent.h"
#include "kits/npc/NavGeometry.h"
#include "kits/npc/NavMesh.h"
#include "kits/npc/NavMeshSurface.h"
#include "kits/rig/Damageable.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

using namespace engine;
using namespace kits::npc;

namespace {

// The player: walks in a wide circle and counts the hits it takes.
class CirclingTarget : public Component, public kits::rig::Damageable {
public:
    int hits = 0;
    float angle = 0;
    void TakeDamage(const kits::rig::DamageHit&) override { ++hits; }
    void FixedUpdate() override {
        angle += Time::fixedDeltaTime() * 0.15f;
        transform()->SetPosition({std::cos(angle) * 12, 0, std::sin(angle) * 12});
    }
};

// A square yard of side `side` metres: floor, walls round it and a crate or a wall stub every 6 m.
void Yard(float side, NavGeometry* out) {
    auto box = [out](Vector3 centre, Vector3 size) {
        if (out) {
            out->AddBox(centre, size * 0.5f, Vector3::right(), Vector3::up(), Vector3::forward());
            return;
        }
        GameObject* go = GameObject::Create("Block");
        go->transform()->SetPosition(centre);
        go->AddComponent<BoxCollider>()->size = size;
    };
    const float h = side / 2;
    box({0, -0.5f, 0}, {side, 1, side});
    box({0, 1.5f, h}, {side, 3, 0.4f});
    box({0, 1.5f, -h}, {side, 3, 0.4f});
    box({h, 1.5f, 0}, {0.4f, 3, side});
    box({-h, 1.5f, 0}, {0.4f, 3, side});
    int i = 0;
    for (float x = -h + 4; x < h - 3; x += 6)
        for (float z = -h + 4; z < h - 3; z += 6, ++i) {
            if (std::fabs(x) < 14 && std::fabs(z) < 14 && std::fabs(std::hypot(x, z) - 12) < 3)
                continue; // the player's circle
            if (i % 3 == 0) box({x, 1.1f, z}, {3, 2.2f, 0.4f});
            else box({x, 0.6f, z}, {1.2f, 1.2f, 1.2f});
        }
}

void BM_HundredAgentsChasing10000Steps(benchmark::State& state) {
    Physics::ResetSettings();
    testing::HeadlessWorld w;
    PhysicsWorld physics{w.world()};
    Yard(60, nullptr);
    auto* surface = GameObject::Create("Level")->AddComponent<NavMeshSurface>();
    if (!surface->mesh()) {
        state.SkipWithError(surface->error().c_str());
        return;
    }
    GameObject* player = GameObject::Create("Player");
    player->SetTag("Player");
    auto* capsule = player->AddComponent<CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 1.8f;
    capsule->center = {0, 0.9f, 0};
    auto* target = player->AddComponent<CirclingTarget>();
    for (int i = 0; i < 100; ++i) {
        GameObject* go = GameObject::Create("Enemy");
        go->SetTag("AI");
        go->transform()->SetPosition({-26.0f + float(i % 10) * 5.5f + 1.5f, 0, -26.0f + float(i / 10) * 5.5f + 1.5f});
        auto* agent = go->AddComponent<EnemyAgent>();
        agent->sightAngle = 360;
        agent->sightRange = 200;
        agent->attackRange = 0; // never stops to shoot: all chase
        agent->seed = uint32_t(i + 1);
    }
    const float dt = Time::fixedDeltaTime();
    w.RunFrames(500, dt);
    size_t allocations = 0;
    long steps = 0;
    for (auto _ : state) {
        testing::AllocationScope scope;
        w.RunFrames(10000, dt);
        allocations += scope.count();
        steps += 10000;
    }
    state.SetItemsProcessed(steps);
    state.counters["allocations"] = double(allocations);
    state.counters["us_per_step"] =
        benchmark::Counter(double(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["in_crowd"] = double(surface->crowd()->activeCount());
    state.counters["hits"] = double(target->hits);
}
BENCHMARK(BM_HundredAgentsChasing10000Steps)->Unit(benchmark::kMillisecond)->Iterations(1);

// Argument: how many times the test yard's area (1 or 4).
void BM_NavMeshBuild(benchmark::State& state) {
    NavGeometry geometry;
    Yard(40 * std::sqrt(float(state.range(0))), &geometry);
    int polygons = 0;
    for (auto _ : state) {
        std::string error;
        auto mesh = NavMesh::Build(geometry, NavMeshSettings{}, error);
        if (!mesh) {
            state.SkipWithError(error.c_str());
            return;
        }
        polygons = mesh->polygonCount();
    }
    state.counters["area_m2"] = double(geometry.bounds().size().x * geometry.bounds().size().z);
    state.counters["polygons"] = double(polygons);
}
BENCHMARK(BM_NavMeshBuild)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace
