/*
 * Times three physics loads with Google Benchmark: rays against a crowded static level, rigid
 * bodies that keep colliding, and character controllers walking over the level. Each benchmark
 * sets up its own world and PhysicsWorld, places its objects with a generator of fixed seed, runs
 * untimed steps and then times only its queries or steps. The ray and walker loads share one level
 * builder; the rigid bodies get a closed room instead.
 */
#include "engine/core/Time.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

constexpr float kStep = 0.02f; // one physics step per frame

GameObject* StaticBox(Vector3 position, Vector3 size) {
    GameObject* go = GameObject::Create("Box");
    go->transform()->SetPosition(position);
    go->AddComponent<BoxCollider>()->size = size;
    return go;
}

// A level of 2,000 static boxes scattered over 200 m x 200 m.
void BuildLevel(RandomGenerator& rng) {
    // A centre at y = -0.5 and a height of 1 put the floor's top at y = 0. Its half width of 110
    // reaches past the outermost box edge, 100 + 4 / 2 = 102.
    StaticBox({0, -0.5f, 0}, {220, 1, 220});
    for (int i = 0; i < 2000; ++i)
        StaticBox({rng.Range(-100.0f, 100.0f), rng.Range(0.5f, 3.0f), rng.Range(-100.0f, 100.0f)},
                  {rng.Range(0.5f, 4.0f), rng.Range(1.0f, 6.0f), rng.Range(0.5f, 4.0f)});
}

void BM_Raycasts1000Against2000Boxes(benchmark::State& state) {
    testing::HeadlessWorld w;
    PhysicsWorld physics(w.world());
    RandomGenerator rng(7);
    BuildLevel(rng);
    struct Ray {
        Vector3 origin, direction;
    };
    std::vector<Ray> rays;
    for (int i = 0; i < 1000; ++i) {
        const Vector2 d = rng.insideUnitCircle();
        rays.push_back(
            {{rng.Range(-90.0f, 90.0f), 1.6f, rng.Range(-90.0f, 90.0f)}, {d.x, rng.Range(-0.2f, 0.1f), d.y}});
    }
    for (int i = 0; i < 3; ++i) w.Step(kStep);
    int hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        for (const Ray& r : rays) hits += Physics::Raycast(r.origin, r.direction, hit, 100.0f) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    // hits runs on over all iterations, so it is divided by all rays cast: 4,000 hits in 10
    // iterations give 4,000 / 10,000 = 0.4.
    state.counters["hitRate"] = double(hits) / double(state.iterations() * 1000);
}
BENCHMARK(BM_Raycasts1000Against2000Boxes)->Unit(benchmark::kMillisecond);

// 200 bodies bouncing for ever in a closed room without gravity or friction: none falls asleep.
void BM_Step200DynamicBodies(benchmark::State& state) {
    testing::HeadlessWorld w;
    PhysicsWorld physics(w.world());
    PhysicMaterial gas;
    gas.bounciness = 1;
    gas.dynamicFriction = 0;
    gas.frictionCombine = PhysicMaterialCombine::Minimum;
    gas.bounceCombine = PhysicMaterialCombine::Maximum;
    const float half = 10;
    for (int axis = 0; axis < 3; ++axis)
        for (int side = -1; side <= 1; side += 2) {
            // Centres at 10.5 and -10.5 with a thickness of 1 put the inner faces 10 from the
            // middle. Sides of 22 make neighbouring walls overlap at the edges, so no gap is left
            // for a body.
            Vector3 p, size{2 * half + 2, 2 * half + 2, 2 * half + 2};
            p[axis] = float(side) * (half + 0.5f);
            size[axis] = 1;
            StaticBox(p, size)->GetComponent<Collider>()->sharedMaterial = &gas;
        }
    RandomGenerator rng(11);
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("Body");
        go->transform()->SetPosition({rng.Range(-8.0f, 8.0f), rng.Range(-8.0f, 8.0f), rng.Range(-8.0f, 8.0f)});
        go->transform()->SetRotation(rng.rotation());
        // The cast gives both branches the type Collider*, since neither collider pointer converts
        // to the other. Odd bodies are spheres, even ones boxes: 100 of each.
        Collider* c =
            i % 2 ? static_cast<Collider*>(go->AddComponent<SphereCollider>()) : go->AddComponent<BoxCollider>();
        c->sharedMaterial = &gas;
        auto* rb = go->AddComponent<Rigidbody>();
        rb->useGravity = false;
        rb->angularDrag = 0;
        rb->SetVelocity(rng.onUnitSphere() * 5.0f);
    }
    for (int i = 0; i < 50; ++i) w.Step(kStep);
    for (auto _ : state) w.Step(kStep);
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_Step200DynamicBodies)->Unit(benchmark::kMillisecond);

struct Walker : Component {
    CharacterController* cc = nullptr;
    float angle = 0, speed = 0;
    // Turns the heading, then moves along it at 4 m/s, which makes a circle of radius 4 / speed:
    // about 13.3 m at 0.3 and 2.7 m at 1.5. The drop of 0.2 is per call, not scaled by time. cc is
    // used unchecked, so it must be set before the first step.
    void FixedUpdate() override {
        angle += speed * Time::deltaTime();
        cc->Move(Vector3{std::cos(angle), 0, std::sin(angle)} * (4 * Time::deltaTime()) + Vector3{0, -0.2f, 0});
    }
};

// 100 controllers walking circles with gravity among the level's boxes, stepping once per frame.
void BM_Move100Controllers(benchmark::State& state) {
    testing::HeadlessWorld w;
    PhysicsWorld physics(w.world());
    RandomGenerator rng(5);
    BuildLevel(rng);
    for (int i = 0; i < 100; ++i) {
        GameObject* go = GameObject::Create("Walker");
        // A start height of 8 clears the highest possible box top, 3 + 6 / 2 = 6. At 0.2 down a
        // step the floor is reached in 40 steps, within the 100 untimed ones.
        go->transform()->SetPosition({rng.Range(-90.0f, 90.0f), 8, rng.Range(-90.0f, 90.0f)});
        auto* cc = go->AddComponent<CharacterController>();
        cc->center = {0, 1, 0};
        auto* walker = go->AddComponent<Walker>();
        walker->cc = cc;
        walker->speed = rng.Range(0.3f, 1.5f);
    }
    for (int i = 0; i < 100; ++i) w.Step(kStep); // they land
    for (auto _ : state) w.Step(kStep);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Move100Controllers)->Unit(benchmark::kMillisecond);

} // namespace
