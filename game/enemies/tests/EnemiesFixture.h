/*
 * Builds the level that the enemy tests share and counts its one-second ticks. A test calls
 * Settings first, then Spawner, since waking the first spawner is what builds the pool and makes
 * the preloaded enemies; ActiveOn needs that pool to exist. Time passes only when the world is
 * stepped, so a test decides between which ticks something happens.
 */
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/RunReset.h"
#include "game/enemies/EnemiesPoolSettings.h"
#include "game/enemies/EnemyDeath.h"
#include "game/enemies/EnemySpawner.h"
#include "game/services/TimerInvoker.h"
#include "kits/npc/EnemyAgent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game::testing {

// A headless level with the one-second tick, an enemy template whose copies are pooled, and helpers
// to make pools and spawners the way a scene file does (fields first, then Awake).
class EnemiesTest : public ::testing::Test {
protected:
    EnemiesTest() {
        // Static events such as DeathMatchEvents::EnemyKill outlive a single test, so handlers
        // left by an earlier one are dropped first.
        game::ResetForNewRun();
        invoker = engine::GameObject::Create("Services")->AddComponent<TimerInvoker>();
        invoker->OnOneSecondTick.Add([this] { ++ticks; });
        grunt = std::make_shared<engine::Template>("Grunt", [this](engine::Transform* parent) {
            ++created;
            engine::GameObject* go = engine::GameObject::Create("Grunt", parent);
            go->SetTag("AI");
            go->AddComponent<kits::npc::EnemyAgent>();
            go->AddComponent<EnemyDeath>()->_poolMemberEnemy = true;
            return go;
        });
    }
    // A test's handlers may capture its locals, which are gone by now.
    ~EnemiesTest() override { game::ResetForNewRun(); }

    // Runs frames until the next one-second tick has happened.
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // Watches the counter instead of stepping ten frames, because ten additions of 0.1f
            // need not land exactly on a second.
            const int before = ticks;
            while (ticks == before) w.Step(0.1f);
        }
    }

    engine::Transform* Point(engine::Vector3 at) {
        engine::GameObject* go = engine::GameObject::Create("Point" + std::to_string(++points));
        go->transform()->SetPosition(at);
        return go->transform();
    }

    EnemiesPoolSettings* Settings(int preload) {
        engine::GameObject* go = engine::GameObject::Create("Pool");
        go->SetActive(false);
        auto* s = go->AddComponent<EnemiesPoolSettings>();
        s->_enemiesTypes = {grunt};
        s->_poolParent = engine::GameObject::Create("Enemies")->transform();
        s->_preloadSceneEnemiesCount = preload;
        go->SetActive(true);
        return s;
    }

    EnemySpawner* Spawner(EnemiesPoolSettings* settings, int count, int perWave, int delay,
                          std::vector<engine::Transform*> at, bool random = false) {
        engine::GameObject* go = engine::GameObject::Create("Spawner");
        // EnemySpawner::Awake reads the settings and preloads with the spawn points, so the object
        // stays off until they are set.
        go->SetActive(false);
        auto* s = go->AddComponent<EnemySpawner>();
        s->_poolSettings = settings;
        s->_enemiesCount = count;
        s->_enemyCountPerSpawn = perWave;
        s->_spawnDelaySeconds = delay;
        s->_randomSpawnPoints = random;
        for (engine::Transform* p : at) s->_spawnPoints.emplace_back(p);
        go->SetActive(true);
        return s;
    }

    // Active pooled enemies whose objects are on.
    static int ActiveOn(const EnemiesPoolSettings* s) {
        int n = 0;
        // The level end switches enemies off but leaves them in activeItems, so the list alone
        // would count too many.
        for (const auto& e : s->EnemyPool->activeItems())
            if (e && e->gameObject()->activeSelf()) ++n;
        return n;
    }

    // Declared before physics, which is built on this world and has to be destroyed before it.
    engine::testing::HeadlessWorld w;
    engine::PhysicsWorld physics{w.world()};
    TimerInvoker* invoker = nullptr;
    std::shared_ptr<engine::Template> grunt;
    int created = 0;
    int ticks = 0;
    int points = 0;
};

} // namespace game::testing
