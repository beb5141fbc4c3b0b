// Enemy waves from a shared pool: a level's frames while 8 pooled enemies stand about (nothing may
// be allocated), and the cycle of a spawner start, a wave of 8 killed and their return to the pool
// 3 ticks later, once the pool holds them all (what one cycle still allocates is counted).
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/AllocationCounter.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/RunReset.h"
#include "game/enemies/EnemiesPoolSettings.h"
#include "game/enemies/EnemyDeath.h"
#include "game/enemies/EnemySpawner.h"
#include "game/services/TimerInvoker.h"
#include "kits/npc/EnemyAgent.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace engine;
using namespace game;

namespace {

// Used for the preload count, the spawner's total and its count per spawn, so one activation asks
// for exactly as many enemies as were preloaded.
constexpr int kWave = 8;

// The scene both cases run on. The world is the first member, so it is ready before physics and
// before the constructor body creates objects, and it is destroyed last. The run state is reset on
// entry and again in the destructor, so nothing carries over from one case to the next.
struct Level {
    Level() {
        game::ResetForNewRun();
        GameObject::Create("Services")->AddComponent<TimerInvoker>();
        grunt = std::make_shared<Template>("Grunt", [](Transform* parent) {
            GameObject* go = GameObject::Create("Grunt", parent);
            go->AddComponent<kits::npc::EnemyAgent>();
            go->AddComponent<EnemyDeath>()->_poolMemberEnemy = true;
            return go;
        });
        GameObject* pool = GameObject::Create("Pool");
        // Kept inactive while its fields are filled in, so activation finds the enemy type and
        // preload count already set.
        pool->SetActive(false);
        settings = pool->AddComponent<EnemiesPoolSettings>();
        settings->_enemiesTypes = {grunt};
        settings->_preloadSceneEnemiesCount = kWave;
        pool->SetActive(true);
        GameObject* go = GameObject::Create("Spawner");
        // Inactive during setup for the same reason, and activated after the pool it draws from.
        go->SetActive(false);
        spawner = go->AddComponent<EnemySpawner>();
        spawner->_poolSettings = settings;
        spawner->_enemiesCount = kWave;
        spawner->_enemyCountPerSpawn = kWave;
        spawner->_spawnDelaySeconds = 30;
        spawner->_spawnPoints.emplace_back(GameObject::Create("Point")->transform());
        go->SetActive(true);
    }
    ~Level() { game::ResetForNewRun(); }

    void Cycle() {
        spawner->SpawnActivate();
        // The loop needs the active list to stay unchanged while damage is dealt; the dead go back
        // to the pool during the frames run below.
        for (const auto& e : settings->EnemyPool->activeItems())
            if (e) e->Damage(1000, kits::npc::TargetType::None, nullptr, 0, false);
        // 190 frames: three times 60 for the wait before the return, and 10 to spare. With fewer,
        // the next cycle could start while its enemies are still out.
        w.RunFrames(3 * 60 + 10);
    }

    testing::HeadlessWorld w;
    PhysicsWorld physics{w.world()};
    std::shared_ptr<Template> grunt;
    EnemiesPoolSettings* settings = nullptr;
    EnemySpawner* spawner = nullptr;
};

void BM_FramesWithAPooledWave(benchmark::State& state) {
    Level level;
    level.spawner->SpawnActivate();
    // Lets the spawn and the enemies' first frames pass before anything is counted.
    level.w.RunFrames(120);
    size_t allocations = 0;
    long frames = 0;
    for (auto _ : state) {
        testing::AllocationScope scope;
        level.w.RunFrames(1000);
        allocations += scope.count();
        frames += 1000;
    }
    state.SetItemsProcessed(frames);
    // A plain total over all iterations, not an average, so even a single allocation in 3000
    // frames shows.
    state.counters["allocations"] = double(allocations);
}
BENCHMARK(BM_FramesWithAPooledWave)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WaveTakenKilledAndReturned(benchmark::State& state) {
    Level level;
    for (int i = 0; i < 3; ++i) level.Cycle(); // warm-up: every list at its size
    size_t allocations = 0;
    long cycles = 0;
    for (auto _ : state) {
        testing::AllocationScope scope;
        level.Cycle();
        allocations += scope.count();
        ++cycles;
    }
    // An average over the 20 fixed iterations: 40 allocations in all would read as 2.
    state.counters["allocations_per_cycle"] = double(allocations) / double(cycles);
    // Shows whether the last wave really went back to the pool.
    state.counters["idle_after"] = double(level.settings->EnemyPool->idleCount());
}
BENCHMARK(BM_WaveTakenKilledAndReturned)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
