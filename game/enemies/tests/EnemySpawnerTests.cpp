/*
 * Checks waves, spawn points and pool sharing by reading the pool's active and idle lists after a
 * start, a hit or a tick. A wave appears in the active list within the call or tick that releases
 * it, so positions and counts can be read directly afterwards. A delay of 30 keeps later waves
 * away, and a hit of 500 kills. With the default removal delay of 2 seconds a dead enemy is idle
 * again after three ticks, so counts taken earlier still include it as active.
 */
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "game/core/GameFlowEvents.h"
#include "game/enemies/WaveKillTargets.h"
#include "game/enemies/tests/EnemiesFixture.h"
#include "game/objectives/CheckPointKill.h"
#include "game/objectives/KillableObject.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

using namespace game;
using game::testing::EnemiesTest;
using kits::npc::EnemyAgent;

namespace {

// One setup and what it should lead to; a tick on which no enemy was taken has no entry in waves.
struct WaveCase {
    const char* name;
    int count, perWave, delay;
    std::map<int, int> waves; // tick (0: the start) -> enemies taken on it
    int lastTimerMove;        // the last tick on which the wave timer counted or finished
};

} // namespace

// A timer re-armed inside its own tick loses its first second on that tick (the one-second timer's
// rule), so after the second wave the waves come every _spawnDelaySeconds ticks.
TEST_F(EnemiesTest, WavesFollowTheTimerUntilTheCountIsTaken) {
    // With 5 by 2 and a delay of 3, the timer started outside a tick finishes on tick 4, and
    // re-armed within that tick it finishes on tick 7. There the fifth enemy is the last, the loop
    // returns and nothing is armed. With 4 by 2 the second wave ends its loop normally, so the
    // timer is armed once more and its finish on tick 7 takes none. With 0 per wave the count is
    // never reached, and the timer is still moving when the watch ends at tick 20.
    const WaveCase cases[] = {
        {"5 by 2: waves of 2, 2 and 1, and the cycle ends", 5, 2, 3, {{0, 2}, {4, 2}, {7, 1}}, 7},
        {"4 by 2: waves of 2 and 2, re-armed, then a finish that takes none", 4, 2, 3, {{0, 2}, {4, 2}}, 7},
        {"per wave 0 takes none and keeps re-arming", 5, 0, 3, {}, 20},
        {"delay 0 brings every wave in the start call", 5, 2, 0, {{0, 5}}, 0},
        {"per wave 0 and delay 0 stop instead of spinning", 5, 0, 0, {}, 0},
        {"a count below one wave", 1, 3, 2, {{0, 1}}, 0},
    };
    for (const WaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        EnemiesPoolSettings* settings = Settings(0);
        EnemySpawner* spawner = Spawner(settings, c.count, c.perWave, c.delay, {Point({0, 0, 0})});
        std::map<int, int> waves;
        size_t seen = 0;
        int lastMove = 0;
        spawner->SpawnActivate();
        // Read after the start, so what the timer did within that call does not count as a move
        // and such cases give 0.
        float remaining = spawner->SpawnTimer()->RemainingSeconds();
        for (int tick = 0; tick <= 20; ++tick) {
            if (tick > 0) Tick();
            const size_t now = settings->EnemyPool->activeCount();
            // Nobody dies here, so the growth of the active list is exactly what this tick took.
            if (now != seen) waves[tick] = static_cast<int>(now - seen);
            seen = now;
            if (spawner->SpawnTimer()->RemainingSeconds() != remaining) lastMove = tick;
            remaining = spawner->SpawnTimer()->RemainingSeconds();
        }
        EXPECT_EQ(waves, c.waves);
        EXPECT_EQ(lastMove, c.lastTimerMove);
        EXPECT_EQ(spawner->CurrentCountEnemies(), static_cast<int>(seen));
        engine::Destroy(spawner->gameObject());
        engine::Destroy(settings->gameObject());
        w.Step(0.01f);
    }
}

TEST_F(EnemiesTest, ANewStartCountsAgainFromZero) {
    EnemiesPoolSettings* settings = Settings(0);
    EnemySpawner* spawner = Spawner(settings, 2, 2, 2, {Point({0, 0, 0})});
    spawner->SpawnActivate();
    // The timer armed after the first wave finishes on the third tick and takes none, as the count
    // of 2 is reached.
    Tick(6);
    EXPECT_EQ(settings->EnemyPool->activeCount(), 2u);
    spawner->SpawnActivate();
    EXPECT_EQ(settings->EnemyPool->activeCount(), 4u);
    // The count covers one start, not the enemies still alive from an earlier one.
    EXPECT_EQ(spawner->CurrentCountEnemies(), 2);
}

TEST_F(EnemiesTest, SpawnPointRules) {
    // A fixed seed makes the draws, and with them the limits below, repeatable.
    engine::Random::InitState(17);
    {
        SCOPED_TRACE("in order, three points: the last is never used");
        const std::vector<engine::Transform*> at{Point({0, 0, 0}), Point({10, 0, 0}), Point({20, 0, 0})};
        // Without _randomSpawnPoints the index comes from Range(0, n - 1): for three points that
        // is 0 or 1, so 60 enemies spread over the first two.
        EnemySpawner* spawner = Spawner(Settings(0), 60, 60, 5, at);
        spawner->SpawnActivate();
        std::set<float> xs;
        for (const auto& e : spawner->_poolSettings->EnemyPool->activeItems()) xs.insert(e->transform()->position().x);
        EXPECT_EQ(xs, (std::set<float>{0, 10}));
        EXPECT_EQ(spawner->PreviousIndex(), 0);
    }
    {
        SCOPED_TRACE("at random, one point: every enemy there");
        // With one point the draw and the redraw both give 0.
        EnemySpawner* spawner = Spawner(Settings(0), 20, 20, 5, {Point({5, 0, 7})}, true);
        spawner->SpawnActivate();
        ASSERT_EQ(spawner->_poolSettings->EnemyPool->activeCount(), 20u);
        for (const auto& e : spawner->_poolSettings->EnemyPool->activeItems())
            EXPECT_EQ(e->transform()->position(), (engine::Vector3{5, 0, 7}));
        EXPECT_EQ(spawner->PreviousIndex(), 0);
    }
    {
        SCOPED_TRACE("at random, three points: all used, a repeat needs two equal draws");
        const std::vector<engine::Transform*> at{Point({0, 0, 30}), Point({10, 0, 30}), Point({20, 0, 30})};
        // Preloaded, so that each enemy's point is drawn once, when it is taken.
        EnemySpawner* spawner = Spawner(Settings(300), 300, 300, 5, at, true);
        spawner->SpawnActivate();
        std::map<float, int> uses;
        int repeats = 0;
        float last = 0; // the first draw is compared with index 0
        for (const auto& e : spawner->_poolSettings->EnemyPool->activeItems()) {
            const float x = e->transform()->position().x;
            ++uses[x];
            // Neighbours in the active list were taken one after the other, so equal positions
            // mean a repeated point.
            repeats += x == last;
            last = x;
        }
        EXPECT_EQ(uses.size(), 3u);
        // One in nine by chance against one in three without the redraw.
        EXPECT_GT(repeats, 10);
        // 300 draws give about 33 repeats at one in nine and about 100 at one in three; 65 lies
        // between them.
        EXPECT_LT(repeats, 65);
    }
    {
        SCOPED_TRACE("no points: nothing placed, an error");
        // Create returns null before it makes an object when there is no point.
        EnemySpawner* spawner = Spawner(Settings(0), 2, 2, 5, {});
        spawner->SpawnActivate();
        EXPECT_EQ(spawner->_poolSettings->EnemyPool->activeCount(), 0u);
    }
}

TEST_F(EnemiesTest, PreloadedEnemiesComeFirstAndTheRestAreMadeOnDemand) {
    std::vector<engine::GameObject*> made;
    // Replaces the fixture's template before Settings copies it into the types, to record the
    // objects in the order they were made.
    grunt = std::make_shared<engine::Template>("Grunt", [&made](engine::Transform* parent) {
        engine::GameObject* go = engine::GameObject::Create("Grunt", parent);
        go->AddComponent<EnemyAgent>();
        go->AddComponent<EnemyDeath>()->_poolMemberEnemy = true;
        made.push_back(go);
        return go;
    });
    EnemiesPoolSettings* settings = Settings(3);
    EnemySpawner* spawner = Spawner(settings, 5, 5, 2, {Point({0, 0, 0})});
    // Waking the spawner has already made these; no wave has started.
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(settings->EnemyPool->idleCount(), 3u);
    for (engine::GameObject* go : made) {
        EXPECT_FALSE(go->activeSelf());
        EXPECT_EQ(go->transform()->parent(), settings->PoolParent());
    }
    spawner->SpawnActivate();
    ASSERT_EQ(made.size(), 5u);
    const auto& active = settings->EnemyPool->activeItems();
    ASSERT_EQ(active.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(active[i]->gameObject(), made[i]) << i;
        EXPECT_TRUE(made[i]->activeSelf());
    }
}

TEST_F(EnemiesTest, TwoSpawnersShareOnePoolAndPlaceAtTheirOwnPoints) {
    EnemiesPoolSettings* settings = Settings(0);
    EnemySpawner* first = Spawner(settings, 2, 2, 30, {Point({0, 0, 0})});
    EnemySpawner* second = Spawner(settings, 3, 3, 30, {Point({50, 0, 0})});
    int firstDeaths = 0, secondDeaths = 0;
    first->_onSpawnedEnemyDeath.AddListener([&] { ++firstDeaths; });
    second->_onSpawnedEnemyDeath.AddListener([&] { ++secondDeaths; });

    first->SpawnActivate();
    // Kept to recognise a reused enemy after the second spawner has taken it.
    std::vector<EnemyAgent*> firstOnes;
    for (const auto& e : settings->EnemyPool->activeItems()) firstOnes.push_back(e.get());
    ASSERT_EQ(firstOnes.size(), 2u);
    for (EnemyAgent* e : firstOnes) {
        EXPECT_EQ(e->transform()->position().x, 0);
        e->Damage(500, kits::npc::TargetType::None, nullptr, 0, false);
    }
    EXPECT_EQ(firstDeaths, 2);
    Tick(3);
    EXPECT_EQ(settings->EnemyPool->idleCount(), 2u);

    second->SpawnActivate();
    EXPECT_EQ(created, 3); // the two dead ones came back and one more was made
    ASSERT_EQ(settings->EnemyPool->activeCount(), 3u);
    for (const auto& e : settings->EnemyPool->activeItems()) {
        EXPECT_EQ(e->transform()->position().x, 50);
        EXPECT_FALSE(e->isDead());
        EXPECT_EQ(e->health(), e->startingHealth);
        EXPECT_TRUE(e->gameObject()->activeSelf());
    }
    // A reused enemy dies for the second spawner only, and still goes back to the shared pool.
    for (const auto& e : settings->EnemyPool->activeItems())
        if (e.get() == firstOnes[0]) e->Damage(500, kits::npc::TargetType::None, nullptr, 0, false);
    // The first spawner still listens to this agent, but dropped it from _released at its first
    // death, so its count stays.
    EXPECT_EQ(firstDeaths, 2);
    EXPECT_EQ(secondDeaths, 1);
    Tick(3);
    EXPECT_EQ(settings->EnemyPool->idleCount(), 1u);
    EXPECT_FALSE(firstOnes[0]->gameObject()->activeSelf());
}

TEST_F(EnemiesTest, TheLevelEndSwitchesOffEveryActivePooledEnemy) {
    EnemiesPoolSettings* settings = Settings(1);
    EnemySpawner* spawner = Spawner(settings, 3, 3, 30, {Point({0, 0, 0})});
    spawner->SpawnActivate();
    // The dead enemy's object stays on while its countdown runs, so three are on before the level
    // ends.
    settings->EnemyPool->activeItems()[0]->Damage(500, kits::npc::TargetType::None, nullptr, 0, false);
    ASSERT_EQ(ActiveOn(settings), 3);
    GameFlowEvents::LevelEnd.Invoke(0, 0);
    EXPECT_EQ(ActiveOn(settings), 0);
    EXPECT_EQ(settings->EnemyPool->activeCount(), 3u); // still listed
    EXPECT_EQ(settings->EnemyPool->idleCount(), 0u);
}

TEST_F(EnemiesTest, ADisabledSpawnerStopsItsWavesAndDisabledSettingsTakeThePoolAway) {
    EnemiesPoolSettings* settings = Settings(0);
    EnemySpawner* spawner = Spawner(settings, 6, 2, 2, {Point({0, 0, 0})});
    spawner->SpawnActivate();
    spawner->gameObject()->SetActive(false);
    // Without the stop, further waves would have come on ticks 3 and 5.
    Tick(10);
    EXPECT_EQ(settings->EnemyPool->activeCount(), 2u);

    settings->gameObject()->SetActive(false);
    EXPECT_TRUE(settings->IsDestroyed());
    w.Step(0.01f);
    EXPECT_EQ(spawner->_poolSettings.get(), nullptr);
    spawner->gameObject()->SetActive(true);
    spawner->SpawnActivate(); // no pool: nothing happens
    // SpawnActivate sets the counter to zero before it finds that there is no pool.
    EXPECT_EQ(spawner->CurrentCountEnemies(), 0);
}

TEST_F(EnemiesTest, APoolWithoutEnemyTypesGivesNothing) {
    EnemiesPoolSettings* settings = Settings(2);
    EnemySpawner* spawner = Spawner(settings, 4, 4, 2, {Point({0, 0, 0})});
    ASSERT_EQ(created, 2);
    // Emptied after the preload, so two enemies exist and Create fails for the other two.
    settings->_enemiesTypes.clear();
    spawner->SpawnActivate();
    EXPECT_EQ(settings->EnemyPool->activeCount(), 2u); // the two preloaded ones, then nothing
    // Attempts are counted, not enemies received, so the waves still come to an end.
    EXPECT_EQ(spawner->CurrentCountEnemies(), 4);
}

TEST_F(EnemiesTest, AKillCheckpointCountsEachReleasedEnemyOnceThroughItsStandIns) {
    EnemiesPoolSettings* settings = Settings(0);
    EnemySpawner* spawner = Spawner(settings, 3, 3, 30, {Point({0, 0, 0})});
    engine::GameObject* holder = engine::GameObject::Create("WaveKills");
    holder->SetActive(false);
    auto* stands = holder->AddComponent<WaveKillTargets>();
    stands->_spawner = spawner;
    for (int i = 0; i < 3; ++i)
        stands->_targets.emplace_back(engine::GameObject::Create("Kill")->AddComponent<KillableObject>());
    holder->SetActive(true);
    auto* checkpoint = engine::GameObject::Create("Corner")->AddComponent<CheckPointKill>();
    checkpoint->_objectsForKilling = stands->_targets;
    w.Step(0.01f); // Start subscribes the checkpoint to its targets

    spawner->SpawnActivate();
    const auto active = settings->EnemyPool->activeItems();
    ASSERT_EQ(active.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        active[static_cast<size_t>(i)]->Damage(500, kits::npc::TargetType::None, nullptr, 0, false);
        // A second hit on a dead agent must not raise another death, or the counter would run
        // ahead of the loop.
        active[static_cast<size_t>(i)]->Damage(500, kits::npc::TargetType::None, nullptr, 0, false);
        EXPECT_EQ(checkpoint->Counter(), i + 1);
    }
    EXPECT_EQ(stands->Kills(), 3u);
}
