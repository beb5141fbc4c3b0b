// Grenades and explosive shells against a real physics world: what the blast's search sees, who
// takes the damage, where the blast is drawn; and the player's hit sound.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/EngineTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/player/GrenadeScript.h"
#include "game/player/IDestructible.h"
#include "game/player/ImpactSound.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerTypes.h"
#include "game/player/ProjectileScript.h"
#include "game/shop/ShopTypes.h"
#include "kits/npc/DamageArea.h"
#include "kits/npc/EnemyAgent.h"
#include "kits/rig/RigTypes.h"

namespace game {
namespace {

using engine::Vector3;

// Body parts and vehicles go on this layer, and the grenades built in code search it alone through
// the mask 1 << 9 = 512. The ground and the walls stay on the default layer.
constexpr int kEnemyLayer = 9;
// Far more than the blasts here can take (2000 at most where the tests give an exact figure), so
// no enemy dies and the health lost equals the sum of all entries of damage.
constexpr int kHealth = 100000;

// A wreck that counts its destructions.
class Wreck : public engine::Component, public IDestructible {
public:
    int destroyed = 0;
    void Destroy() override { ++destroyed; }
};

// Builds enemies, ground and grenades in an otherwise empty world with real physics and audio. The
// physics settings are static, so they are reset before and after each test.
class ExplosiveTest : public ::testing::Test {
protected:
    ExplosiveTest() { engine::Physics::ResetSettings(); }
    ~ExplosiveTest() override { engine::Physics::ResetSettings(); }

    // An enemy standing at `at` with `parts` body parts (each a 0.3 m sphere tagged `partTag`), on the enemy layer.
    kits::npc::EnemyAgent* Enemy(Vector3 at, int parts = 1, const char* partTag = "AI") {
        engine::GameObject* root = engine::GameObject::Create("Enemy");
        root->SetActive(false); // its health is set before it wakes
        root->SetTag("AI");
        root->transform()->SetPosition(at);
        auto* agent = root->AddComponent<kits::npc::EnemyAgent>();
        agent->startingHealth = kHealth;
        // The spheres are centred at 0.5 m, 1.2 m and so on. With a radius of 0.3 m they don't
        // touch each other, and each one is a separate collider that reports to the same enemy.
        for (int i = 0; i < parts; ++i) {
            engine::GameObject* part = engine::GameObject::Create("Part", root->transform());
            part->SetTag(partTag);
            part->SetLayer(kEnemyLayer);
            part->transform()->SetLocalPosition({0, 0.5f + 0.7f * static_cast<float>(i), 0});
            part->AddComponent<engine::SphereCollider>()->radius = 0.3f;
            part->AddComponent<kits::npc::DamageArea>();
        }
        root->SetActive(true);
        enemies.push_back(agent);
        return agent;
    }
    // Damage taken since the enemy was made. It is compared with exact multiples of one blast's
    // damage.
    int Lost(const kits::npc::EnemyAgent* agent) const { return kHealth - agent->health(); }

    engine::GameObject* Ground(float y = 0) {
        engine::GameObject* go = engine::GameObject::Create("Ground");
        // The box is 1 m thick, so placing its centre half a metre lower puts its top at y.
        go->transform()->SetPosition({0, y - 0.5f, 0});
        go->AddComponent<engine::BoxCollider>()->size = {400, 1, 400};
        return go;
    }

    // The blast's look: counts its copies and where they were put.
    std::shared_ptr<const engine::Template> Blast() {
        // The template's function runs for each copy made, so the length of the list is the number
        // of blasts drawn. It captures the fixture, which owns the template and therefore stays
        // valid for every copy.
        return std::make_shared<engine::Template>("Blast", [this](engine::Transform* parent) {
            engine::GameObject* go = engine::GameObject::Create("Blast", parent);
            blasts.push_back(go);
            return go;
        });
    }

    GrenadeScript* Grenade(Vector3 at, float fuse = 0.5f) {
        engine::GameObject* go = engine::GameObject::Create("Grenade");
        // The grenade sleeps until its fuse, mask and blast template are set, so that it wakes
        // with the values of the test and not with its defaults.
        go->SetActive(false);
        go->transform()->SetPosition(at);
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->isKinematic = true; // it stays where the case puts it
        go->AddComponent<engine::SphereCollider>()->radius = 0.05f;
        auto* grenade = go->AddComponent<GrenadeScript>();
        grenade->grenadeTimer = fuse;
        grenade->mask = 1 << kEnemyLayer;
        grenade->explosionTemplate = blast;
        go->SetActive(true);
        return grenade;
    }

    void Seconds(float s) {
        // The division is cut to a whole number, and the extra frame makes sure that at least s
        // seconds pass. With a step of 0.02 s, 0.05 s becomes 2 + 1 = 3 frames. Each frame is as
        // long as one physics step.
        w.RunFrames(static_cast<int>(s / engine::Time::fixedDeltaTime()) + 1, engine::Time::fixedDeltaTime());
    }

    engine::testing::HeadlessWorld w;
    engine::PhysicsWorld physics{w.world()};
    engine::AudioEngine audio{w.world()};
    std::vector<kits::npc::EnemyAgent*> enemies;
    std::vector<engine::GameObject*> blasts;
    // Stays below the list of blasts that its function fills.
    std::shared_ptr<const engine::Template> blast = Blast();
};

TEST_F(ExplosiveTest, AGrenadeSeesFourCollidersAndHurtsTheirEnemies) {
    struct Case {
        const char* name;
        std::vector<int> partsPerEnemy; // enemies side by side in the radius
        int damagedEnemies;
        int totalDamage;
    };
    // One entry costs 300 health and a grenade has four. Five enemies with one collider each lose
    // 4 x 300 = 1200 together and one goes free. A single enemy with two colliders uses two
    // entries and loses 600.
    const Case cases[] = {
        {"three enemies", {1, 1, 1}, 3, 3 * 300},
        {"five enemies: a fifth collider is not seen", {1, 1, 1, 1, 1}, 4, 4 * 300},
        {"one enemy with two colliders takes two entries", {2}, 1, 2 * 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty world. The step after this carries out the removal before
        // new objects are built, and the lists are cleared because their pointers would refer to
        // destroyed objects.
        w.world().ForEachGameObject([](engine::GameObject& go) { engine::Destroy(&go); }, true);
        w.Step();
        enemies.clear();
        blasts.clear();
        Ground();
        // Enemies stand 1.5 m apart from x = -3, all 4 m in front of the grenade. Five of them
        // reach to x = 3, about 5 m away, so even the outermost is within the radius.
        for (size_t i = 0; i < c.partsPerEnemy.size(); ++i)
            Enemy({static_cast<float>(i) * 1.5f - 3, 0, 4}, c.partsPerEnemy[i]);
        // A Ref turns false once its object has been destroyed, which a plain pointer could not
        // tell.
        engine::Ref<engine::GameObject> grenade = Grenade({0, 0.2f, 0})->gameObject();
        Seconds(0.6f);
        EXPECT_FALSE(grenade) << "the grenade is gone after its fuse";
        int damaged = 0, total = 0;
        for (auto* e : enemies) {
            // Counts and sums are compared, not single enemies, because which collider is left out
            // depends on the order in which the physics search returns them.
            damaged += Lost(e) > 0;
            total += Lost(e);
            EXPECT_EQ(Lost(e) % 300, 0) << "full damage, no falloff";
        }
        EXPECT_EQ(damaged, c.damagedEnemies);
        EXPECT_EQ(total, c.totalDamage);
    }
}

TEST_F(ExplosiveTest, AGrenadeWrecksVehiclesAndSparesWhatIsNotAnEnemy) {
    Ground();
    engine::GameObject* truck = engine::GameObject::Create("Truck");
    truck->SetTag("Vehicle");
    // The truck and the car share the searched layer, so both are found. The tag alone decides
    // which of them is wrecked.
    truck->SetLayer(kEnemyLayer);
    truck->transform()->SetPosition({3, 1, 0});
    truck->AddComponent<engine::BoxCollider>()->size = {2, 2, 4};
    auto* wreck = truck->AddComponent<Wreck>();
    engine::GameObject* car = engine::GameObject::Create("Parked car"); // a wreck not tagged "Vehicle"
    car->SetLayer(kEnemyLayer);
    car->transform()->SetPosition({-3, 1, 0});
    car->AddComponent<engine::BoxCollider>()->size = {2, 2, 4};
    auto* untagged = car->AddComponent<Wreck>();
    kits::npc::EnemyAgent* offMask = Enemy({0, 0, 3});
    // The parts are moved off the searched layer after the enemy is built. That leaves three
    // colliders within the mask (truck, car and the near enemy), fewer than the four entries, so
    // nothing is spared for lack of room.
    for (engine::Transform* part : offMask->transform()->children()) part->gameObject()->SetLayer(0);
    kits::npc::EnemyAgent* near = Enemy({0, 0, -3});

    Grenade({0, 0.2f, 0});
    Seconds(0.6f);
    EXPECT_EQ(wreck->destroyed, 1);
    EXPECT_EQ(untagged->destroyed, 0);
    EXPECT_EQ(Lost(offMask), 0) << "colliders off the grenade's mask are not searched";
    EXPECT_EQ(Lost(near), 300);
}

// The grenades as the player throws them, from their content files: lying on the ground against a wall
// with four enemies around, each enemy takes the blast. Searching every layer, the ground and the wall
// took two of the four entries and two of the enemies were spared.
TEST_F(ExplosiveTest, TheAuthoredGrenadesSpendTheirFourEntriesOnEnemiesNotOnTheGroundOrWalls) {
    // The types have to be registered before the database reads templates that contain them.
    engine::RegisterEngineTypes();
    kits::rig::RegisterRigTypes();
    RegisterShopTypes();
    RegisterPlayerTypes();
    engine::content::AssetDatabase db(STRIKE_CONTENT_DIR);
    for (const char* path : {"templates/weapons/grenades/Frag", "templates/weapons/grenades/Incendiary"}) {
        SCOPED_TRACE(path);
        w.world().ForEachGameObject([](engine::GameObject& go) { engine::Destroy(&go); }, true);
        w.Step();
        enemies.clear();
        Ground();
        engine::GameObject* wall = engine::GameObject::Create("Wall");
        // The wall is 0.3 m thick, so its near face is at z = -0.25, just behind the grenade, and
        // the four enemies stand on the other side of it in the open.
        wall->transform()->SetPosition({0, 1.5f, -0.4f});
        wall->AddComponent<engine::BoxCollider>()->size = {20, 3, 0.3f};
        for (float x : {-3.0f, -1.0f, 1.0f, 3.0f}) Enemy({x, 0, 2});
        const std::shared_ptr<const engine::Template> grenade = db.LoadTemplate(path);
        ASSERT_TRUE(grenade);
        engine::Instantiate(*grenade, Vector3{0, 0.1f, 0}, engine::Quaternion::identity());
        // The fuse comes from the content file here, so the wait is generous instead of matching a
        // number in the test.
        Seconds(4);
        // The damage is also set by the content, so the test asks that each enemy lost something,
        // not a fixed amount.
        for (auto* e : enemies) EXPECT_GT(Lost(e), 0) << "enemy at x = " << e->transform()->position().x;
    }
}

TEST_F(ExplosiveTest, TheBlastIsDrawnOnTheGroundWithin50MetresOnly) {
    struct Case {
        float height;
        bool drawn;
    };
    // The drop to the ground is limited to 50 m: 49 is still drawn and 60 is not.
    const Case cases[] = {{0.3f, true}, {49, true}, {60, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        w.world().ForEachGameObject([](engine::GameObject& go) { engine::Destroy(&go); }, true);
        w.Step();
        enemies.clear();
        blasts.clear();
        Ground();
        // With its root 1 m below the grenade, the enemy's sphere is half a metre lower and 2 m
        // away at every height, so the damage must not change between the cases.
        kits::npc::EnemyAgent* enemy = Enemy({0, c.height - 1, 2}); // beside the grenade, wherever it is
        Grenade({0, c.height, 0});
        Seconds(0.6f);
        // This has to be an ASSERT because the checks below read the first blast.
        ASSERT_EQ(blasts.size(), c.drawn ? 1u : 0u);
        EXPECT_EQ(Lost(enemy), 300) << "the ray only decides the picture";
        if (!c.drawn) continue;
        // The blast lies at the ground's height, not at the grenade's, and its forward axis points
        // along the ground's normal, which is straight up here.
        EXPECT_NEAR(blasts[0]->transform()->position().y, 0, 1e-3f);
        EXPECT_NEAR(Vector3::Distance(blasts[0]->transform()->forward(), Vector3::up()), 0, 1e-3f);
    }
}

TEST_F(ExplosiveTest, AThrownGrenadeSpinsAndTakesAForceInItsRange) {
    engine::GameObject* go = engine::GameObject::Create("Grenade");
    go->SetActive(false);
    auto* body = go->AddComponent<engine::Rigidbody>();
    // Without gravity and with a high limit on spin, the motion measured below comes from the
    // grenade's own push and turn.
    body->useGravity = false;
    body->maxAngularVelocity = 1000;
    go->AddComponent<engine::SphereCollider>()->radius = 0.05f;
    auto* grenade = go->AddComponent<GrenadeScript>();
    grenade->minimumForce = 10;
    grenade->maximumForce = 20;
    // A fuse far longer than the test keeps the grenade whole while its body is read.
    grenade->grenadeTimer = 100;
    go->SetActive(true);
    EXPECT_GE(grenade->ThrowForce(), 10);
    EXPECT_LE(grenade->ThrowForce(), 20);
    Seconds(0.05f);
    const Vector3 spin = body->angularVelocity();
    EXPECT_GT(std::abs(spin.x), 0) << "spun about its own x axis";
    EXPECT_FLOAT_EQ(spin.y, 0);
    EXPECT_FLOAT_EQ(spin.z, 0);
    EXPECT_GT(body->velocity().z, 0) << "pushed along its forward axis";
}

// Adds shells that fly and set off on contact, on top of the enemies, ground and blast counter of
// the grenade tests.
class ShellTest : public ExplosiveTest {
protected:
    ProjectileScript* Shell(Vector3 at, Vector3 direction) {
        engine::GameObject* go = engine::GameObject::Create("Shell");
        go->SetActive(false);
        go->transform()->SetPositionAndRotation(at, engine::Quaternion::LookRotation(direction));
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        // At 40 m/s a shell moves 0.8 m in a step of 0.02 s, more than the 0.5 m depth of the
        // player's box below. Checking at the end of each step alone could miss such a contact.
        body->collisionDetectionMode = engine::CollisionDetectionMode::Continuous;
        go->AddComponent<engine::BoxCollider>()->size = {0.1f, 0.1f, 0.5f};
        auto* shell = go->AddComponent<ProjectileScript>();
        shell->force = 2000; // 40 m/s after the first step
        shell->explosionTemplate = blast;
        shell->destroyDelay = 0.5f;
        go->SetActive(true);
        return shell;
    }
    engine::GameObject* Wall(Vector3 at, const char* tag = "Untagged") {
        engine::GameObject* go = engine::GameObject::Create("Wall");
        go->SetTag(tag);
        go->transform()->SetPosition(at);
        // The wall is 1 m thick, so its near face is half a metre before the given position: a
        // wall at z = 10 is hit at 9.5.
        go->AddComponent<engine::BoxCollider>()->size = {20, 20, 1};
        return go;
    }
};

TEST_F(ShellTest, EveryAIColliderInTheRadiusTakesTheFullDamage) {
    Wall({0, 0, 10});
    // Seen from the wall, the enemies at the sides and behind are roughly 20 to 32 m away, inside
    // the 50 m radius. The far one is about 60 m away. The wall doesn't shield those behind it.
    kits::npc::EnemyAgent* left = Enemy({-20, 0, 5});
    kits::npc::EnemyAgent* right = Enemy({30, 0, 20});
    kits::npc::EnemyAgent* twoParts = Enemy({0, 0, 30}, 2);
    kits::npc::EnemyAgent* untaggedParts = Enemy({5, 0, 5}, 1, "Untagged");
    kits::npc::EnemyAgent* far = Enemy({0, 0, 70});
    engine::Ref<engine::GameObject> shell = Shell({0, 0, 0}, {0, 0, 1})->gameObject();
    // The shell needs about a quarter of a second to reach the wall and is removed 0.5 s after the
    // blast, so both have happened within this second.
    Seconds(1);
    EXPECT_EQ(blasts.size(), 1u) << "one blast, at the wall";
    if (!blasts.empty()) {
        EXPECT_NEAR(blasts[0]->transform()->position().z, 9.5f, 0.2f);
    }
    EXPECT_EQ(Lost(left), 1000);
    EXPECT_EQ(Lost(right), 1000);
    EXPECT_EQ(Lost(twoParts), 2000) << "each collider counts";
    EXPECT_EQ(Lost(untaggedParts), 0) << "only colliders tagged \"AI\"";
    EXPECT_EQ(Lost(far), 0) << "outside the 50 m";
    EXPECT_FALSE(shell) << "removed destroyDelay after the blast";
}

TEST_F(ShellTest, TouchingThePlayerSetsNothingOff) {
    engine::GameObject* player = engine::GameObject::Create("Player");
    player->SetTag("Player");
    player->transform()->SetPosition({0, 0, 3});
    player->AddComponent<engine::BoxCollider>()->size = {2, 2, 0.5f};
    auto* health = player->AddComponent<PlayerHealth>();
    kits::npc::EnemyAgent* enemy = Enemy({0, 0, 6});
    ProjectileScript* shell = Shell({0, 0, 0}, {0, 0, 1});
    // A second is enough for about 40 m of flight, so a shell that was set off by the player's box
    // at 3 m would have shown its blast by now.
    Seconds(1);
    EXPECT_TRUE(blasts.empty());
    EXPECT_FALSE(shell->hasCollided);
    EXPECT_EQ(health->CurrentHealth, PlayerHealth::kMaxHealth);
    EXPECT_EQ(Lost(enemy), 0);
}

TEST_F(ShellTest, AMotorShellThatHitsNothingBlowsUpHarmlesslyOnTime) {
    kits::npc::EnemyAgent* enemy = Enemy({0, 0, 3});
    ProjectileScript* shell = Shell({0, 5, 0}, {0, 1, 0}); // straight up, clear of everything
    // The shell is already awake here, but no frame has run yet, so the motor and the time limit
    // still apply from its first step.
    shell->useConstantForce = true;
    shell->constantForceSpeed = 500;
    shell->explodeAfter = 1;
    engine::Ref<engine::GameObject> go = shell->gameObject();
    // The checks surround the limit of 1 s: no blast at 0.9 s, one at about 1.1 s. The shell
    // itself stays for another 0.5 s, so it still exists at the second check and is gone by about
    // 1.6 s.
    Seconds(0.9f);
    EXPECT_TRUE(blasts.empty());
    EXPECT_GT(go->transform()->position().y, 6) << "the motor pushed it";
    Seconds(0.2f);
    EXPECT_EQ(blasts.size(), 1u);
    EXPECT_EQ(Lost(enemy), 0);
    EXPECT_TRUE(go);
    Seconds(0.5f);
    EXPECT_FALSE(go) << "removed destroyDelay after the blast";
}

TEST_F(ExplosiveTest, ThePlayersBodyGruntsAtEveryHitAndFallsSilentInDeath) {
    engine::GameObject* player = engine::GameObject::Create("Player");
    player->SetActive(false);
    auto* health = player->AddComponent<PlayerHealth>();
    auto* source = player->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    auto clip = engine::AudioClip::Create("Grunt", 1, std::vector<float>(4410, 0.5f));
    auto* sound = player->AddComponent<ImpactSound>();
    sound->_source = source;
    sound->_audio = clip.get();
    sound->_health = health;
    // The sound component wakes with its source, clip and health already assigned.
    player->SetActive(true);
    w.Step();

    struct Step {
        const char* what;
        void (*raise)(PlayerHealth&);
        bool playing;
        float volume;
    };
    // The rows are one continuous story and depend on their order. Death sets the volume to 0 and
    // the respawn raises it to kRespawnVolume without playing anything. The next hit plays at that
    // volume and doesn't go back to 1.
    const Step steps[] = {
        {"hit", [](PlayerHealth& h) { h.DamageEvent.Invoke(10); }, true, 1},
        {"death", [](PlayerHealth& h) { h.DeathEvent.Invoke(); }, false, 0},
        {"respawn", [](PlayerHealth& h) { h.RespawnEvent.Invoke(); }, false, ImpactSound::kRespawnVolume},
        {"hit after respawn", [](PlayerHealth& h) { h.DamageEvent.Invoke(10); }, true, ImpactSound::kRespawnVolume},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Stopping the source first makes isPlaying() tell what this one event did. No frame runs
        // between raising it and the checks, so the response has to happen within Invoke().
        source->Stop();
        s.raise(*health);
        EXPECT_EQ(source->isPlaying(), s.playing);
        EXPECT_FLOAT_EQ(source->volume, s.volume);
    }
}

} // namespace
} // namespace game
