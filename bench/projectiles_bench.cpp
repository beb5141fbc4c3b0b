// The player's bullets as a firefight uses them: a full rifle magazine fired at once from the pool
// into a concrete wall 30 m away, flying, hitting and leaving pooled marks, then the next magazine. After a warm-up
// magazine every bullet comes from the pool and goes back to it: nothing may be allocated.
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/AllocationCounter.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/player/BulletImpactEffectPool.h"
#include "game/player/ImpactScript.h"
#include "game/player/Projectile.h"
#include "game/player/ProjectilePool.h"
#include "kits/npc/DamageArea.h"
#include "kits/npc/EnemyAgent.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace engine;

namespace {

void BM_RifleMagazinesIntoAWall(benchmark::State& state) {
    testing::HeadlessWorld w;
    PhysicsWorld physics{w.world()};
    auto rifle = std::make_shared<Template>("RifleBullet", [](Transform* parent) {
        GameObject* go = GameObject::Create("RifleBullet", parent);
        go->AddComponent<game::Projectile>()->_type = game::ProjectileType::assault;
        auto* body = go->AddComponent<Rigidbody>();
        body->mass = 0.004f;
        // The wall is only 0.05 thick. Without continuous detection a bullet that covers more than
        // that in one step could be in front of it before the step and behind it after, with no
        // contact found.
        body->collisionDetectionMode = CollisionDetectionMode::Continuous;
        go->AddComponent<SphereCollider>()->radius = 0.01f;
        return go;
    });
    GameObject* wall = GameObject::Create("Wall");
    wall->SetTag("Concrete");
    wall->transform()->SetPosition({0, 1.5f, 30});
    wall->AddComponent<BoxCollider>()->size = {20, 10, 0.05f};
    auto chips = std::make_shared<Template>("ImpactConcrete", [](Transform* parent) {
        GameObject* go = GameObject::Create("ImpactConcrete", parent);
        auto* effect = go->AddComponent<game::ImpactScript>();
        effect->_type = game::BulletImpactType::concrete;
        effect->despawnTimer = 0.5f;
        return go;
    });
    GameObject* marks = GameObject::Create("Impacts");
    // The object stays inactive while its component's fields are filled and is activated last, so
    // that whatever runs on activation finds the preload count and the types already set. The
    // bullet pool below is set up in the same order.
    marks->SetActive(false);
    auto* impacts = marks->AddComponent<game::BulletImpactEffectPool>();
    impacts->_preloadImpactCount = 64;
    impacts->_impactTypes = {chips};
    marks->SetActive(true);
    GameObject* holder = GameObject::Create("Pools");
    holder->SetActive(false);
    auto* pool = holder->AddComponent<game::ProjectilePool>();
    // 32 bullets cover a magazine of 30, provided the previous magazine has come back before the
    // next is fired.
    pool->_preloadProjectileCount = 32;
    pool->_projectileTypes = {rifle};
    holder->SetActive(true);
    w.Step(Time::fixedDeltaTime());

    constexpr int kMagazine = 30;
    long steps = 0, bullets = 0;
    // Fires one magazine and steps the world until its bullets are back in the pool, adding to
    // steps and bullets as it goes.
    auto magazine = [&] {
        for (int i = 0; i < kMagazine; ++i) {
            kits::rig::Shot shot;
            // Three rows of ten muzzles, 2 cm apart, which is a bullet's own diameter, so
            // neighbours do not start inside each other. Shot 0 starts at (-0.1, 1.5), shot 29 at
            // (0.08, 1.54).
            shot.origin = {0.02f * static_cast<float>(i % 10) - 0.1f, 1.5f + 0.02f * static_cast<float>(i / 10), 0};
            shot.rotation = Quaternion::identity();
            shot.impulse = 520;
            // The shot carries a plain pointer, so the shared pointer rifle has to stay alive
            // while shots are spawned.
            shot.bullet = rifle.get();
            pool->SpawnShot(shot);
        }
        game::Pool<game::Projectile>* rifles = pool->PoolOf(game::ProjectileType::assault);
        // Ends as soon as no bullet is active; the limit of 60 steps keeps a bullet that never
        // returns from hanging the benchmark. steps rises only for steps really run, so a magazine
        // that is back after 4 steps adds 4.
        for (int s = 0; s < 60 && rifles->activeCount() > 0; ++s, ++steps) w.Step(Time::fixedDeltaTime());
        // Counts the bullets that came back: with 2 still active, 28 are added. The cast keeps the
        // subtraction signed.
        bullets += kMagazine - static_cast<long>(rifles->activeCount());
    };
    for (int m = 0; m < 3; ++m)
        magazine(); // warm-up: the pool, the contact lists and the broad phase reach their sizes
    size_t allocations = 0;
    // Drops what the warm-up magazines added, so the counters cover the measured ones only.
    steps = bullets = 0;
    for (auto _ : state) {
        testing::AllocationScope scope;
        for (int m = 0; m < 100; ++m) magazine();
        allocations += scope.count();
    }
    // An item is a physics step here, not a bullet, so the reported rate is steps per second.
    state.SetItemsProcessed(steps);
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["bullets_hit"] = static_cast<double>(bullets);
    state.counters["steps"] = static_cast<double>(steps);
    // Idle and active marks together are all the marks the pool holds; set against the preload of
    // 64, the sum shows whether the pool had to grow.
    state.counters["marks_made"] =
        static_cast<double>(impacts->PoolOf(game::BulletImpactType::concrete)->idleCount() +
                            impacts->PoolOf(game::BulletImpactType::concrete)->activeCount());
}
// The fixed count makes the totals comparable between runs: 3 iterations of 100 magazines fire
// 9,000 bullets.
BENCHMARK(BM_RifleMagazinesIntoAWall)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

namespace {

// A firefight's load: 300 bullets in flight at all times, 100 of them striking a concrete wall each
// second and leaving pooled marks, 20 enemies standing by. Reports the cost of one physics step
// and the allocations after the warm-up (none expected).
void BM_FirefightStep(benchmark::State& state) {
    testing::HeadlessWorld w;
    PhysicsWorld physics{w.world()};
    auto rifle = std::make_shared<Template>("RifleBullet", [](Transform* parent) {
        GameObject* go = GameObject::Create("RifleBullet", parent);
        auto* bullet = go->AddComponent<game::Projectile>();
        bullet->_type = game::ProjectileType::assault;
        bullet->destroyAfter = 10;
        auto* body = go->AddComponent<Rigidbody>();
        body->mass = 0.004f;
        // In a flight of 3 s gravity would pull a bullet down by about 44 m (half of 9.81 times
        // 9), far below the wall, whose lower edge is at y = -3.5.
        body->useGravity = false;
        body->collisionDetectionMode = CollisionDetectionMode::Continuous;
        go->AddComponent<SphereCollider>()->radius = 0.01f;
        return go;
    });
    // At 100 m/s a bullet takes 3 s to the wall: two a step (100 a second) keep 300 in the air.
    constexpr float kSpeed = 100, kWallDistance = 300;
    GameObject* wall = GameObject::Create("Wall");
    wall->SetTag("Concrete");
    wall->transform()->SetPosition({0, 1.5f, kWallDistance});
    wall->AddComponent<BoxCollider>()->size = {40, 10, 0.5f};
    auto chips = std::make_shared<Template>("ImpactConcrete", [](Transform* parent) {
        GameObject* go = GameObject::Create("ImpactConcrete", parent);
        auto* effect = go->AddComponent<game::ImpactScript>();
        effect->_type = game::BulletImpactType::concrete;
        effect->despawnTimer = 1;
        return go;
    });
    // The enemies stand at x = 10 to 67 and the bullets fly at x = -5 to 4.95. Only this sideways
    // gap keeps them unhurt: their capsules span y = 0.1 to 1.9, the height at which most bullets
    // pass.
    for (int i = 0; i < 20; ++i) {
        GameObject* enemy = GameObject::Create("Enemy");
        enemy->SetActive(false);
        enemy->SetTag("AI");
        enemy->transform()->SetPosition({10 + 3.0f * static_cast<float>(i), 0, 20}); // beside the line of fire
        enemy->AddComponent<kits::npc::EnemyAgent>()->startingHealth = 1000000;
        GameObject* body = GameObject::Create("Body", enemy->transform());
        body->transform()->SetLocalPosition({0, 1, 0});
        auto* capsule = body->AddComponent<CapsuleCollider>();
        capsule->radius = 0.35f;
        capsule->height = 1.8f;
        body->AddComponent<kits::npc::DamageArea>();
        enemy->SetActive(true);
    }
    GameObject* marks = GameObject::Create("Impacts");
    marks->SetActive(false);
    auto* impacts = marks->AddComponent<game::BulletImpactEffectPool>();
    impacts->_preloadImpactCount = 160;
    impacts->_impactTypes = {chips};
    marks->SetActive(true);
    GameObject* holder = GameObject::Create("Pools");
    holder->SetActive(false);
    auto* pool = holder->AddComponent<game::ProjectilePool>();
    // 300 bullets in flight leave 20 spare, ten steps' worth at two a step.
    pool->_preloadProjectileCount = 320;
    pool->_projectileTypes = {rifle};
    holder->SetActive(true);

    int fired = 0;
    auto step = [&] {
        for (int i = 0; i < 2; ++i, ++fired) {
            kits::rig::Shot shot;
            // Columns repeat after 200 shots and rows after 150, so a muzzle position comes back
            // only after 600 shots, or 300 steps. The 300 bullets in the air therefore all have
            // different lines of flight. Shot 0 starts at (-5, 0.5), shot 1 at (-4.95, 0.51).
            shot.origin = {0.05f * static_cast<float>(fired % 200) - 5, 0.5f + 0.01f * static_cast<float>(fired % 150),
                           0};
            shot.rotation = Quaternion::identity();
            shot.impulse = kSpeed;
            shot.bullet = rifle.get();
            pool->SpawnShot(shot);
        }
        w.Step(Time::fixedDeltaTime());
    };
    for (int s = 0; s < 400; ++s) step(); // 8 s: the air fills, marks cycle, every list reaches its size
    game::Pool<game::Projectile>* rifles = pool->PoolOf(game::ProjectileType::assault);
    // Taken after the warm-up and before timing, to show that the intended load was really
    // reached.
    const size_t inFlight = rifles->activeCount();
    size_t allocations = 0;
    long steps = 0;
    for (auto _ : state) {
        testing::AllocationScope scope;
        // The timed work includes spawning the two bullets as well as the world's step.
        step();
        allocations += scope.count();
        ++steps;
    }
    state.SetItemsProcessed(steps);
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["in_flight"] = static_cast<double>(inFlight);
    state.counters["bullets_made"] = static_cast<double>(rifles->activeCount() + rifles->idleCount());
}
// 1,000 steps fire 2,000 bullets, over six times the number in flight, so pooled bullets are
// reused many times while allocations are counted.
BENCHMARK(BM_FirefightStep)->Unit(benchmark::kMicrosecond)->Iterations(1000);

} // namespace
