/*
 * Follows an enemy from the killing hit to its removal, and checks the two reports that agents
 * send to the game. Damage of 1000 kills at once, so the tests differ in what is bound to the
 * death and how many ticks pass after it. Placed enemies bind themselves on waking, while pooled
 * ones are bound when the spawner activates them. Time stands still between hits unless a test
 * calls Tick or RunFor.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/enemies/DeathMatchEvents.h"
#include "game/enemies/EnemyAgentReports.h"
#include "game/enemies/tests/EnemiesFixture.h"
#include "game/player/DamageVectorIndicator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;
using game::testing::EnemiesTest;
using kits::npc::EnemyAgent;
using kits::npc::TargetType;

namespace {

// A placed enemy as a scene file makes it: asleep, with its own EnemyDeath.
EnemyAgent* PlacedEnemy(float respawnSeconds) {
    engine::GameObject* go = engine::GameObject::Create("Placed");
    go->SetActive(false);
    go->SetTag("AI");
    auto* agent = go->AddComponent<EnemyAgent>();
    go->AddComponent<EnemyDeath>()->_respawnSeconds = respawnSeconds;
    return agent;
}

} // namespace

TEST_F(EnemiesTest, ADeadEnemyIsRemovedOnTheTickAfterItsDelay) {
    struct Case {
        float respawnSeconds;
        int offAfterTicks; // 0: within the killing hit
    };
    // A countdown started between ticks finishes one tick after its seconds: 2 seconds run out on
    // the third tick and 1 second on the second. Zero finishes inside Damage, so no tick is
    // needed.
    for (const Case c : {Case{2, 3}, Case{1, 2}, Case{0, 0}}) {
        SCOPED_TRACE("respawn seconds " + std::to_string(c.respawnSeconds));
        EnemyAgent* placed = PlacedEnemy(c.respawnSeconds);
        placed->gameObject()->SetActive(true); // woken by its checkpoint
        Tick();
        placed->Damage(1000, TargetType::None, nullptr, 0, false);
        for (int t = 0; t < c.offAfterTicks; ++t) {
            // Checked before each tick, so a removal one tick too early fails as well as one too
            // late.
            EXPECT_TRUE(placed->gameObject()->activeSelf()) << "tick " << t;
            Tick();
        }
        EXPECT_FALSE(placed->gameObject()->activeSelf());
    }
}

TEST_F(EnemiesTest, APooledEnemyGoesBackToItsPoolAndComesBackAlive) {
    EnemiesPoolSettings* settings = Settings(0);
    // The 30-second delay keeps the wave timer from finishing during the ticks counted here.
    EnemySpawner* spawner = Spawner(settings, 1, 1, 30, {Point({0, 0, 0})});
    spawner->SpawnActivate();
    EnemyAgent* enemy = settings->EnemyPool->activeItems()[0].get();
    Tick();
    enemy->Damage(1000, TargetType::None, nullptr, 0, false);
    // With the default _respawnSeconds of 2 the enemy is still out after two ticks and idle after
    // the third.
    Tick(2);
    EXPECT_EQ(settings->EnemyPool->idleCount(), 0u);
    Tick();
    EXPECT_EQ(settings->EnemyPool->idleCount(), 1u);
    EXPECT_EQ(settings->EnemyPool->activeCount(), 0u);
    EXPECT_FALSE(enemy->gameObject()->activeSelf());

    spawner->SpawnActivate();
    // The same agent shows that the idle enemy was reused rather than a new one made.
    ASSERT_EQ(settings->EnemyPool->activeItems()[0].get(), enemy);
    EXPECT_FALSE(enemy->isDead());
    EXPECT_EQ(enemy->health(), enemy->startingHealth);
    // A second death is removed the same way: the binding of the first activation holds.
    enemy->Damage(1000, TargetType::None, nullptr, 0, false);
    Tick(3);
    EXPECT_EQ(settings->EnemyPool->idleCount(), 1u);
    EXPECT_EQ(created, 1);
}

TEST_F(EnemiesTest, InitBindsOnceAndKeepsTheFirstAction) {
    EnemyAgent* agent = PlacedEnemy(0);
    auto* death = agent->gameObject()->GetComponent<EnemyDeath>();
    // Set while the object is off, so Awake leaves the component unbound and the first Activate
    // does the binding.
    death->_poolMemberEnemy = true;
    agent->gameObject()->SetActive(true);
    ASSERT_EQ(death->RemovalTimer(), nullptr);
    std::vector<std::string> runs;
    agent->Activate([&runs] { runs.push_back("first"); });
    agent->Activate([&runs] { runs.push_back("second"); });
    death->Init(agent, [&runs] { runs.push_back("third"); });
    // The zero delay runs the action within this call. It finishes the countdown twice, so the
    // single entry also shows that _removalDue lets only one through.
    agent->Damage(1000, TargetType::None, nullptr, 0, false);
    EXPECT_EQ(runs, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(agent->targetDetection() == false);
}

TEST_F(EnemiesTest, OnlyTheKillingHitOfAnUntaggedAttackerIsReported) {
    InstallEnemyAgentReports();
    engine::GameObject* character = engine::GameObject::Create("Character"); // untagged, as the player's body
    engine::GameObject* other = engine::GameObject::Create("Turret");
    other->SetTag("AI");
    struct Case {
        const char* name;
        engine::Transform* lastAttacker;
        int hits;
        int reports;
    };
    const Case cases[] = {
        {"untagged attacker kills", character->transform(), 1, 1},
        {"tagged attacker kills", other->transform(), 1, 0},
        {"no attacker", nullptr, 1, 0},
        {"hits after the death report nothing more", character->transform(), 4, 1},
        {"a hit that leaves health reports nothing", character->transform(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyAgent* agent = PlacedEnemy(2);
        agent->gameObject()->SetActive(true);
        std::vector<std::string> order;
        // Drops the handler of the previous case, whose captured list no longer exists.
        DeathMatchEvents::EnemyKill.Clear();
        DeathMatchEvents::EnemyKill.Add([&order] { order.push_back("kill"); });
        agent->DeathEvent.Add([&order] { order.push_back("death"); });
        // A hit that leaves health comes first, so the case with 0 further hits ends with a living
        // agent.
        agent->Damage(10, TargetType::None, c.lastAttacker, 0, false);
        for (int i = 0; i < c.hits; ++i) agent->Damage(1000, TargetType::None, c.lastAttacker, 0, false);
        int reports = 0;
        for (const auto& o : order) reports += o == "kill";
        EXPECT_EQ(reports, c.reports);
        if (c.reports) {
            // The kill has to be reported before DeathEvent is raised.
            EXPECT_EQ(order, (std::vector<std::string>{"kill", "death"}));
        }
    }
    // An earlier untagged hit does not count when a tagged attacker lands the killing one.
    EnemyAgent* agent = PlacedEnemy(2);
    agent->gameObject()->SetActive(true);
    int reports = 0;
    DeathMatchEvents::EnemyKill.Add([&reports] { ++reports; });
    agent->Damage(50, TargetType::None, character->transform(), 0, false);
    agent->Damage(1000, TargetType::None, other->transform(), 0, false);
    EXPECT_EQ(reports, 0);
}

TEST_F(EnemiesTest, AShotAtThePlayerCuesTheDamageDirection) {
    InstallEnemyAgentReports();
    engine::GameObject* player = engine::GameObject::Create("Player");
    player->SetTag("Player");
    player->transform()->SetPosition({0, 0, 6});
    auto* capsule = player->AddComponent<engine::CapsuleCollider>();
    capsule->center = {0, 0.9f, 0};

    EnemyAgent* cued = PlacedEnemy(2);
    auto* indicator = cued->gameObject()->AddComponent<DamageVectorIndicator>();
    int cues = 0;
    indicator->DamageVectorIndicatorEvent.Add([&cues] { ++cues; });
    // Has no indicator: its shots take the path on which ReportPlayerAttack finds nothing to
    // raise.
    EnemyAgent* plain = PlacedEnemy(2);
    plain->transform()->SetPosition({3, 0, 0});
    cued->gameObject()->SetActive(true);
    plain->gameObject()->SetActive(true);
    w.RunFor(3, engine::Time::fixedDeltaTime());
    ASSERT_GT(cued->shotsFired(), 0);
    ASSERT_GT(plain->shotsFired(), 0);
    // Both agents fired, so equality with one agent's shots shows that the other added no cue.
    EXPECT_EQ(cues, cued->shotsFired());
}
