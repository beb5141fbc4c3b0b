/*
 * Puts enemy agents into a walled yard in a running world and checks how they sense, fight, take
 * cover, die, sleep and go home. The fixture prepares the yard and its navmesh before each test;
 * the test then places agents and often a player, runs steps or seconds, and reads back state,
 * position, health and recorded hits. Loops that place a new agent for each case destroy it at the
 * end, so that it cannot disturb the next case.
 */
#include "engine/core/World.h"
#include "kits/npc/CoverPoint.h"
#include "kits/npc/DeathActionBinder.h"
#include "kits/npc/tests/NpcFixture.h"
#include "kits/rig/Noise.h"

namespace kits::npc::testing {
namespace {
using engine::Vector3;

class EnemyAgentTest : public NpcWorldTest {
protected:
    EnemyAgentTest() {
        // The yard has to stand before the surface is made, because a surface bakes from the
        // colliders it finds at that moment.
        Yard();
        Surface();
    }
};

TEST_F(EnemyAgentTest, SeesThePlayerOnlyInItsConeAndRangeWithNothingBetween) {
    // The agent stands south of the wall at (8, -4), near the gap, looking north towards it.
    EnemyAgent* agent = Agent({8, 0, -4}, {0, 0, 1});
    agent->sightRange = 20;
    agent->sightAngle = 120;
    struct Case {
        const char* name;
        Vector3 player;
        bool seen;
    };
    // Measured on the ground from (8, -4), the 120 degree cone reaches 60 degrees to either side
    // of north. The point beyond the wall is 12 m away at about 42 degrees, so only the wall hides
    // it. The one beside lies at about 101 degrees. The last is (7, 20) away, which is 21.2 m:
    // well inside the cone but just over the 20 m range.
    const Case cases[] = {
        {"ahead in the open", {9, 0, -1}, true},
        {"ahead beyond the wall", {0, 0, 5}, false},
        {"ahead through the gap", {12, 0, 4}, true},
        {"behind", {8, 0, -10}, false},
        {"beside, outside the cone", {16, 0, -5.5f}, false},
        {"through the gap, out of range", {15, 0, 16}, false},
    };
    // Starts far outside the sight range, so the agent does not notice it during the two steps
    // before the cases.
    DamageLog* player = Player({50, 0, 50});
    Steps(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->transform()->SetPosition(c.player);
        // No step runs between the cases, so the physics scene has to be told of the move before
        // the sight check.
        engine::Physics::SyncTransforms();
        EXPECT_EQ(agent->CanSee(c.player + Vector3::up(), player->transform()), c.seen);
    }
}

TEST_F(EnemyAgentTest, HearsAShotWithinItsRadiusAndNotBeyond) {
    struct Case {
        const char* name;
        float distance, reach, hearing;
        bool heard;
    };
    // A shot counts only when its distance is within both its own reach and the agent's hearing:
    // 12 m fails a reach of 10, and 20 m fails a hearing of 15. At 10 m a reach of 10 is still
    // enough, so the limit is inclusive.
    const Case cases[] = {
        {"near, loud", 8, 40, 30, true},
        {"beyond the shot's reach", 12, 10, 30, false},
        {"beyond its hearing", 20, 40, 15, false},
        {"at the edge", 10, 10, 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyAgent* agent = Agent({-10, 0, -8});
        agent->hearingRadius = c.hearing;
        Steps(2);
        ASSERT_EQ(agent->state(), AgentState::Idle);
        // No step runs between the noise and the check, so the agent has to react inside this
        // call.
        rig::Noise::Made()(agent->transform()->position() + Vector3{c.distance, 0, 0}, c.reach, nullptr);
        EXPECT_EQ(agent->state() == AgentState::Alert, c.heard);
        // Left alive, this agent would stand on the spot where the next one is placed.
        w.world().Destroy(agent->gameObject());
        Steps(1);
    }
}

TEST_F(EnemyAgentTest, SpotsThePlayerAndDamagesItAtTheAuthoredRate) {
    DamageLog* player = Player({0, 0, -2});
    EnemyAgent* agent = Agent({0, 0, -12}, {0, 0, 1});
    // Full accuracy with no losses makes every launched shot a hit, so hits can stand for the
    // firing rate.
    agent->accuracy = 1;
    agent->accuracyLossPerMetre = 0;
    agent->accuracyLossPerSpeed = 0;
    agent->shotsPerSecond = 2;
    agent->damagePerShot = 7;
    int launched = 0;
    agent->AttackLaunched.Add(agent, [&launched, player](EnemyAgent&, engine::Transform* target) {
        EXPECT_EQ(target, player->transform());
        ++launched;
    });
    engine::GameObject* flash = engine::GameObject::Create("Flash", agent->transform());
    // Starts switched off, so a step that finds it active shows that the agent turned it on.
    flash->SetActive(false);
    agent->muzzleFlash = flash;
    Seconds(0.5f);
    ASSERT_EQ(agent->state(), AgentState::Attack);
    int flashes = 0;
    // Counts the steps out of 60 on which the flash is showing; it must appear, but for less than
    // half of them.
    for (int i = 0; i < 60; ++i, Steps(1)) flashes += flash->activeSelf() ? 1 : 0;
    EXPECT_GT(flashes, 0) << "no muzzle flash";
    EXPECT_LT(flashes, 30) << "the flash stays on";
    // Earlier hits are left out of the rate: 5 s at 2 shots a second is 10, with one either way
    // for where the window falls between shots.
    const size_t before = player->hits.size();
    Seconds(5);
    const size_t hits = player->hits.size() - before;
    EXPECT_GE(hits, 9u);
    EXPECT_LE(hits, 11u);
    // Both totals run from the start of the test, so a shot fired before the window is in each of
    // them.
    EXPECT_EQ(static_cast<size_t>(launched), player->hits.size());
    for (const rig::DamageHit& hit : player->hits) {
        EXPECT_EQ(hit.amount, 7);
        EXPECT_EQ(hit.attackerType, rig::AttackerType::AI);
        EXPECT_EQ(hit.source, agent);
    }

    // Far away and on the run, most shots miss.
    agent->accuracy = 0.85f;
    agent->accuracyLossPerMetre = 0.04f;
    // Hits and launches are cleared together so that they stay comparable; a single miss is then
    // enough to pass.
    player->hits.clear();
    launched = 0;
    Seconds(5);
    EXPECT_GT(launched, 8);
    EXPECT_LT(player->hits.size(), static_cast<size_t>(launched));
}

TEST_F(EnemyAgentTest, ChasesToWhereItLastSawThePlayerThenSearchesAndGoesHome) {
    DamageLog* player = Player({8, 0, -12});
    EnemyAgent* agent = Agent({8, 0, -4}, {0, 0, -1});
    // The player is 8 m away, well inside this range, so the agent attacks without having to close
    // in.
    agent->attackRange = 30;
    agent->searchSeconds = 3;
    Seconds(0.5f);
    ASSERT_EQ(agent->state(), AgentState::Attack);
    // The player slips away behind the wall: the agent runs to where it saw it last.
    const Vector3 lastSeen = player->transform()->position();
    player->transform()->SetPosition({-10, 0, 6});
    Seconds(1.5f);
    EXPECT_EQ(agent->state(), AgentState::Chase);
    // Compared exactly: the agent must keep the last point it saw and not follow the player's new
    // position behind the wall.
    EXPECT_EQ(agent->lastSeenPosition(), lastSeen);
    Seconds(4);
    EXPECT_EQ(agent->state(), AgentState::Search);
    // Outlasts the 3 s search, and the wait after it leaves time for the walk home.
    Seconds(6);
    EXPECT_EQ(agent->state(), AgentState::Idle);
    Seconds(6);
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), agent->homePosition()), 0.5f);
}

TEST_F(EnemyAgentTest, DiesOnceHoweverManyBulletsArriveInOneFrame) {
    EnemyAgent* agent = Agent({0, 0, -6});
    engine::GameObject* shooter = engine::GameObject::Create("Character");
    int deaths = 0, kills = 0;
    agent->DeathEvent.Add(agent, [&deaths] { ++deaths; });
    agent->Killed.Add(agent, [&kills, shooter](EnemyAgent&, engine::Transform* by) {
        EXPECT_EQ(by, shooter->transform());
        ++kills;
    });
    Steps(2);
    auto* head = agent->transform()->Find("Head")->gameObject()->GetComponent<DamageArea>();
    auto* body = agent->transform()->Find("Body")->gameObject()->GetComponent<DamageArea>();
    // 10 points on the head take 30 from the full 100, which leaves 70.
    head->Damage(10, rig::AttackerType::Player, shooter->transform(), 1, false);
    EXPECT_EQ(agent->health(), 70) << "the head multiplies";
    // These hits and the blow of 1000 after them land with no step between, far past the 70 health
    // left. The guard against dying twice must therefore work inside the damage call itself.
    for (int i = 0; i < 20; ++i) body->Damage(10, rig::AttackerType::Player, shooter->transform(), 1, false);
    agent->Damage(1000, TargetType::None, shooter->transform(), 100, false);
    EXPECT_TRUE(agent->isDead());
    EXPECT_EQ(agent->state(), AgentState::Dead);
    // Gives a late second death event the chance to show up before the counts are checked.
    Steps(5);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_TRUE(agent->asleep()) << "a dead agent leaves the crowd";
}

TEST_F(EnemyAgentTest, TakesTheNearestCoverThatSeesThePlayerAndBacksOffWhenTooClose) {
    struct Case {
        const char* name;
        Vector3 player;
        bool withCover;
        float keepDistance;
        Vector3 expected; // where the agent ends up
    };
    // In the first case the cover at (3, -6) is 3.6 m from the agent and 7 m from the player,
    // beyond the 5 m to keep, so the agent can stay there. In the second it starts 5 m from the
    // player with 8 m to keep, so it has to back off.
    const Case cases[] = {
        // The nearer cover point (3, -6) sees the player; the one behind the crate does not.
        {"cover in sight of the player", {3, 0, -13}, true, 5, {3, 0, -6}},
        {"too close without cover", {0, 0, -9}, false, 8, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Collects everything a case places, since leftover cover or a second player would change
        // what the next case's agent does.
        std::vector<engine::GameObject*> made;
        if (c.withCover) {
            for (Vector3 p : {Vector3{3, 0, -6}, Vector3{-6, 0, -4}}) {
                engine::GameObject* go = engine::GameObject::Create("Cover");
                go->transform()->SetPosition(p);
                go->AddComponent<CoverPoint>();
                made.push_back(go);
            }
        }
        made.push_back(Box("Crate", {-6, 0.6f, -5}, {1.2f, 1.2f, 1.2f})); // hides (-6, -4) from the south
        DamageLog* player = Player(c.player);
        made.push_back(player->gameObject());
        EnemyAgent* agent = Agent({0, 0, -4}, {0, 0, -1});
        agent->keepDistance = c.keepDistance;
        made.push_back(agent->gameObject());
        Seconds(4);
        EXPECT_EQ(agent->state(), AgentState::Attack);
        const Vector3 at = agent->transform()->position();
        if (c.withCover) {
            EXPECT_LT(Vector3::Distance(at, c.expected), 0.6f);
        } else {
            EXPECT_GT(Vector3::Distance(at, player->transform()->position()), 7.0f) << "kept its distance";
        }
        for (engine::GameObject* go : made) w.world().Destroy(go);
        Steps(2);
    }
}

// Receives the agent and the removal callback from Activate and keeps both, so that the test can
// run the callback when it likes.
class RecordingBinder : public engine::Component, public DeathActionBinder {
public:
    std::function<void()> death;
    EnemyAgent* agent = nullptr;
    void BindDeathAction(EnemyAgent& a, std::function<void()> d) override {
        agent = &a;
        death = std::move(d);
    }
};

TEST_F(EnemyAgentTest, ResetsWhenSwitchedOnWhileDeadAndSleepsWhileOff) {
    EnemyAgent* agent = Agent({0, 0, -6});
    // Has to be on the object before Activate, which hands the callback to it.
    auto* binder = agent->gameObject()->AddComponent<RecordingBinder>();
    bool removed = false;
    agent->Activate([&removed] { removed = true; });
    ASSERT_EQ(binder->agent, agent);
    binder->death();
    EXPECT_TRUE(removed);
    Steps(2);
    EXPECT_EQ(surface->crowd()->activeCount(), 1);

    struct Case {
        const char* name;
        bool killFirst;
    };
    for (const Case c : {Case{"alive", false}, Case{"dead", true}}) {
        SCOPED_TRACE(c.name);
        // The living agent goes from 100 to 70 and must still have 70 after being switched off and
        // on. The dead one also takes 500, and switching it on must bring it back with 100.
        agent->Damage(30, TargetType::None, nullptr, 0, false);
        if (c.killFirst) agent->Damage(500, TargetType::None, nullptr, 0, false);
        agent->gameObject()->SetActive(false);
        Steps(2);
        EXPECT_TRUE(agent->asleep());
        EXPECT_EQ(surface->crowd()->activeCount(), 0);
        agent->gameObject()->SetActive(true);
        Steps(2);
        EXPECT_FALSE(agent->asleep());
        EXPECT_EQ(surface->crowd()->activeCount(), 1);
        EXPECT_FALSE(agent->isDead());
        EXPECT_EQ(agent->health(), c.killFirst ? 100 : 70) << "only a dead agent starts afresh";
        agent->Activate();
        EXPECT_TRUE(agent->targetDetection());
        agent->Damage(-30, TargetType::None, nullptr, 0, false); // back to full for the next case
    }
}

TEST_F(EnemyAgentTest, SetDestinationMakesThePointItsOnlyDestinationAndHome) {
    EnemyAgent* agent = Agent({0, 0, -6});
    auto* patrol = engine::GameObject::Create("P1")->transform();
    patrol->SetPosition({-8, 0, -8});
    // Gives the agent a patrol that SetDestination has to replace.
    agent->patrolPoints = {patrol};
    Steps(2);
    agent->SetDestination({6, 0, -10});
    // Read before any step, so the call itself must have cleared the flag.
    EXPECT_FALSE(agent->reachedDestination());
    EXPECT_TRUE(agent->canTurn());
    EXPECT_EQ(agent->homePosition(), (Vector3{6, 0, -10}));
    Seconds(8);
    EXPECT_TRUE(agent->reachedDestination());
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), {6, 0, -10}), 0.5f);
    // Time for a leftover patrol to show: its point is about 14 m away, so an agent drawn back to
    // it would soon leave the half metre allowed.
    Seconds(4);
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), {6, 0, -10}), 0.5f) << "went back on patrol";
}

TEST_F(EnemyAgentTest, AnAgentCarriedElsewhereWhileAsleepTakesItsNewPlaceAsHome) {
    struct Case {
        const char* name;
        engine::Vector3 wakeAt;
        engine::Vector3 home;
    };
    // The first move is about 8.2 m, so home follows the agent. The second is 0.3 m, under the
    // half metre limit, so home stays at (0, 0, -6).
    const Case cases[] = {
        {"moved to another spawn point", {8, 0, -8}, {8, 0, -8}},
        {"nudged by less than half a metre", {0.3f, 0, -6}, {0, 0, -6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyAgent* agent = Agent({0, 0, -6});
        Steps(2);
        agent->gameObject()->SetActive(false);
        agent->transform()->SetPosition(c.wakeAt);
        // Home is checked with no step after this, so it must be settled while the agent is being
        // switched on.
        agent->gameObject()->SetActive(true);
        EXPECT_LT(engine::Vector3::Distance(agent->homePosition(), c.home), 1e-3f);
        engine::World::current()->Destroy(agent->gameObject());
        Steps(1);
    }
}

} // namespace
} // namespace kits::npc::testing
