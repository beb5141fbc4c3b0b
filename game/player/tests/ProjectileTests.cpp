// The player's bullets against a real physics world: pooling, hits on props and enemies, the
// flight timeout and thin walls at the weapons' speeds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/EngineTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/player/BulletHitReceiver.h"
#include "game/player/BulletImpactEffectPool.h"
#include "game/player/HitConfirm.h"
#include "game/player/ImpactScript.h"
#include "game/player/PlayerTypes.h"
#include "game/player/Projectile.h"
#include "game/player/ProjectilePool.h"
#include "kits/npc/DamageArea.h"
#include "kits/npc/EnemyAgent.h"
#include "kits/npc/NpcTypes.h"
#include "kits/rig/ExplosiveBarrel.h"
#include "kits/rig/GasTank.h"
#include "kits/rig/RigTypes.h"
#include "kits/rig/ShotSpawner.h"
#include "kits/rig/Target.h"
#include "kits/rig/Weapon.h"

namespace game {
namespace {

using engine::Vector3;

// A panel or gallery target stand-in: counts the bullets it hears.
class CountingReceiver : public engine::Component, public BulletHitReceiver {
public:
    int hits = 0;
    void Hit() override { ++hits; }
};

// Fixture for bullets fired through the weapon code's shot spawner. A test makes templates with
// Bullet, hands them to MakePool, steps the world once and then fires with Shoot, watching the
// pool's idle and active counts to see when a bullet is out or back.
class ProjectileTest : public ::testing::Test {
protected:
    // Physics settings are static, so they are reset on both sides of a test. A value changed in
    // one test would otherwise carry over into the next.
    ProjectileTest() { engine::Physics::ResetSettings(); }
    ~ProjectileTest() override {
        // The spawner is reached through a static pointer that would outlive this fixture. The
        // destructor body runs before the members go, so the pointer is cleared while the world
        // still exists.
        kits::rig::Weapon::SetShotSpawner(nullptr);
        engine::Physics::ResetSettings();
    }

    // A bullet made in code, as the content's are: a small continuous body with a sphere.
    std::shared_ptr<const engine::Template> Bullet(ProjectileType type, float destroyAfter = 3) {
        // The builder captures the kind and the flight time by value, because it can run long
        // after Bullet has returned.
        auto tmpl = std::make_shared<engine::Template>("Bullet", [type, destroyAfter](engine::Transform* parent) {
            engine::GameObject* go = engine::GameObject::Create("Bullet", parent);
            auto* bullet = go->AddComponent<Projectile>();
            bullet->_type = type;
            bullet->destroyAfter = destroyAfter;
            auto* body = go->AddComponent<engine::Rigidbody>();
            body->mass = 0.004f;
            body->useGravity = false;
            // At 900 m/s a bullet covers 9 m in 0.01 s, while its sphere is only 0.02 m across.
            // Checking end positions alone would step over the walls used here, so the body needs
            // continuous detection.
            body->collisionDetectionMode = engine::CollisionDetectionMode::Continuous;
            go->AddComponent<engine::SphereCollider>()->radius = 0.01f;
            return go;
        });
        // The fixture keeps its own reference because a Shot carries only a raw pointer to the
        // template.
        templates.push_back(tmpl);
        return tmpl;
    }

    // Builds the pool object inactive, fills in its fields and only then activates it, so the
    // component wakes with its list and preload count in place. Tests read PoolOf straight after
    // this returns, without a step, so the pools must be filled during activation.
    ProjectilePool* MakePool(std::vector<std::shared_ptr<const engine::Template>> kinds, int preload) {
        engine::GameObject* go = engine::GameObject::Create("Pools");
        go->SetActive(false);
        pool = go->AddComponent<ProjectilePool>();
        pool->_preloadProjectileCount = preload;
        pool->_projectileTypes = std::move(kinds);
        pool->_poolParent = go->transform();
        go->SetActive(true);
        return pool;
    }

    // Fires the way a weapon does, through the static spawner. The pointer is used unchecked, so
    // MakePool has to come first, and each test that shoots also steps the world once in between.
    void Shoot(const engine::Template& bullet, Vector3 from, Vector3 direction, float speed) {
        kits::rig::Shot shot;
        shot.origin = from;
        shot.rotation = engine::Quaternion::LookRotation(direction);
        shot.direction = direction;
        // The tests give a speed in metres per second here, and it goes in as it is, not
        // multiplied by the body's 0.004 mass.
        shot.impulse = speed;
        shot.bullet = &bullet;
        kits::rig::Weapon::GetShotSpawner()->SpawnShot(shot);
    }

    // The centre is the middle of the box, so the face a bullet meets is half the depth nearer. A
    // wall at z = 10 that is 0.1 deep is struck at z = 9.95. It has no rigidbody.
    engine::GameObject* Wall(const std::string& tag, Vector3 centre, Vector3 size) {
        engine::GameObject* go = engine::GameObject::Create("Wall");
        go->SetTag(tag);
        go->transform()->SetPosition(centre);
        go->AddComponent<engine::BoxCollider>()->size = size;
        return go;
    }

    // Each frame lasts exactly one fixed step, so a count of frames is also a count of physics
    // steps.
    void Steps(int n) { w.RunFrames(n, engine::Time::fixedDeltaTime()); }

    // Must stay the first member: physics and audio take its world in their initialisers, and
    // members are built in declaration order and destroyed in reverse.
    engine::testing::HeadlessWorld w;
    engine::PhysicsWorld physics{w.world()};
    engine::AudioEngine audio{w.world()};
    // Null until MakePool runs. The component belongs to its game object, not to the fixture.
    ProjectilePool* pool = nullptr;
    std::vector<std::shared_ptr<const engine::Template>> templates;
};

// Five bullets are preloaded and six are taken, so the sixth has to be made on demand. All six
// then time out, which shows both that the extra bullet stays in the pool and in what order
// bullets are reused.
TEST_F(ProjectileTest, PoolGrowsOnlyWhenEveryBulletIsOutAndReusesOldestFirst) {
    auto rifle = Bullet(ProjectileType::assault);
    MakePool({rifle}, 5);
    Pool<Projectile>* rifles = pool->PoolOf(ProjectileType::assault);
    ASSERT_NE(rifles, nullptr);
    EXPECT_EQ(rifles->idleCount(), 5u);
    // A kind that is not in the list has no pool, and asking for it gives null.
    EXPECT_EQ(pool->PoolOf(ProjectileType::sniper), nullptr);

    std::vector<Projectile*> out;
    for (int i = 0; i < 6; ++i) out.push_back(pool->GetProjectile(*rifle));
    for (Projectile* p : out) {
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->gameObject()->activeInHierarchy());
    }
    EXPECT_EQ(rifles->idleCount(), 0u);
    EXPECT_EQ(rifles->activeCount(), 6u);
    // The default flight time is 3 s, so 3.5 s leaves half a second to spare.
    Steps(static_cast<int>(3.5f / engine::Time::fixedDeltaTime())); // every one times out
    EXPECT_EQ(rifles->idleCount(), 6u);
    EXPECT_EQ(rifles->activeCount(), 0u);
    for (Projectile* p : out) EXPECT_FALSE(p->gameObject()->activeSelf());
    // All six are idle now, and the first one handed out comes out first again. The idle bullets
    // therefore work as a queue; a stack would give the last one returned.
    EXPECT_EQ(pool->GetProjectile(*rifle), out.front());
}

TEST_F(ProjectileTest, SetUpFaultsAreReportedAndStopTheShotOnly) {
    auto pistol = Bullet(ProjectileType::pistolSMG);
    auto secondPistol = Bullet(ProjectileType::pistolSMG);
    auto sniper = Bullet(ProjectileType::sniper);
    // The sniper stands behind the repeated kind on purpose: its missing pool shows where the
    // set-up stopped, while the first pistol's pool remains usable.
    MakePool({pistol, secondPistol, sniper}, 2);
    // The repeated kind ends the set-up there: the sniper after it has no pool.
    EXPECT_NE(pool->PoolOf(ProjectileType::pistolSMG), nullptr);
    EXPECT_EQ(pool->PoolOf(ProjectileType::sniper), nullptr);
    // A template whose kind has no pool yields null, so callers of GetProjectile have to expect
    // it.
    EXPECT_EQ(pool->GetProjectile(*sniper), nullptr);
    // A template outside the list of a pooled kind still draws from that kind's pool.
    auto loose = Bullet(ProjectileType::pistolSMG);
    EXPECT_NE(pool->GetProjectile(*loose), nullptr);
    // The pool is chosen by the bullet's kind, not by which template object is passed, so the
    // loose template's bullet is counted here.
    EXPECT_EQ(pool->PoolOf(ProjectileType::pistolSMG)->activeCount(), 1u);
}

TEST_F(ProjectileTest, UnhitBulletReturnsAfterDestroyAfterCountedFromEachHandOut) {
    auto bullet = Bullet(ProjectileType::assault, 0.5f);
    // With a single preloaded bullet the second shot reuses the first one, so any time left over
    // from its first flight would show.
    MakePool({bullet}, 1);
    Steps(1);
    Pool<Projectile>* rifles = pool->PoolOf(ProjectileType::assault);
    // Fired straight up from 10 m with nothing above it, so only the timeout can bring it back.
    Shoot(*bullet, {0, 10, 0}, {0, 1, 0}, 100);
    Steps(static_cast<int>(0.4f / engine::Time::fixedDeltaTime()));
    EXPECT_EQ(rifles->activeCount(), 1u);
    // 0.4 s and 0.2 s make 0.6 s, past the 0.5 s flight time.
    Steps(static_cast<int>(0.2f / engine::Time::fixedDeltaTime()));
    EXPECT_EQ(rifles->activeCount(), 0u);
    // Handed out again, it gets its whole time once more.
    Shoot(*bullet, {0, 10, 0}, {0, 1, 0}, 100);
    // A clock still running from the first hand-out would stand at about 1.0 s here, and the
    // bullet would already be gone.
    Steps(static_cast<int>(0.4f / engine::Time::fixedDeltaTime()));
    EXPECT_EQ(rifles->activeCount(), 1u);
}

TEST_F(ProjectileTest, FirstTouchReactsTheTaggedPropAndReturnsTheBulletInTheSameStep) {
    struct Case {
        const char* tag;
        int kind; // 0 target, 1 barrel, 2 gas tank, 3 nothing to react, 4 a bullet receiver, 5 a receiver not heard
    };
    // HitActivate and GalleryTarget appear both with a receiver and without one, because the tag
    // alone must not upset the bullet. The last row is the reverse: a receiver on an untagged
    // wall, which must hear nothing.
    const Case cases[] = {{"Target", 0},        {"ExplosiveBarrel", 1}, {"GasTank", 2},       {"Untagged", 3},
                          {"Metal", 3},         {"HitActivate", 4},     {"GalleryTarget", 4}, {"HitActivate", 3},
                          {"GalleryTarget", 3}, {"Untagged", 5}};
    auto bullet = Bullet(ProjectileType::assault);
    MakePool({bullet}, 2);
    Pool<Projectile>* rifles = pool->PoolOf(ProjectileType::assault);
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        x += 20; // far apart, so that nothing of one case touches the next
        engine::GameObject* wall = Wall(c.tag, {x, 1, 10}, {2, 2, 0.1f});
        // At most one of these pointers is set for a case. The others stay null, and the checks
        // after the shot use that to pick what to look at.
        auto* target = c.kind == 0 ? wall->AddComponent<kits::rig::Target>() : nullptr;
        auto* barrel = c.kind == 1 ? wall->AddComponent<kits::rig::ExplosiveBarrel>() : nullptr;
        auto* tank = c.kind == 2 ? wall->AddComponent<kits::rig::GasTank>() : nullptr;
        auto* receiver = c.kind >= 4 ? wall->AddComponent<CountingReceiver>() : nullptr;
        Steps(1);
        Shoot(*bullet, {x, 1, 0}, {0, 0, 1}, 300);
        int steps = 0;
        // The cap of 30 steps keeps a bullet that never comes back from hanging the test. A hit
        // needs about 1/30 s of flight, far less than the 3 s timeout.
        while (rifles->activeCount() > 0 && steps < 30) {
            Steps(1);
            ++steps;
        }
        EXPECT_EQ(rifles->activeCount(), 0u);
        EXPECT_LT(steps, 10) << "10 m at 300 m/s is a handful of steps: it hit rather than timed out";
        if (target) {
            EXPECT_NE(target->state(), kits::rig::Target::State::Up);
        }
        if (barrel) {
            // Either flag will do, so the test does not depend on whether the barrel has already
            // gone off when the bullet returns. The gas tank is checked in the same way.
            EXPECT_TRUE(barrel->explode || barrel->IsExploded());
        }
        if (tank) {
            EXPECT_TRUE(tank->isHit || tank->IsLeaking());
        }
        if (receiver) {
            EXPECT_EQ(receiver->hits, c.kind == 4 ? 1 : 0) << "heard only through its tag";
        }
    }
}

// A thin wall and an enemy's capsule stop every bullet at the weapons' speeds: no tunnelling.
TEST_F(ProjectileTest, FastBulletsNeverPassThroughThinWallsOrEnemies) {
    struct Case {
        float speed;
        float thickness; // 0: an enemy's capsule instead of a wall
    };
    // The thinnest wall is the hardest case: at 900 m/s a bullet crosses 0.02 m in about 22
    // microseconds, a tiny part of a step.
    const Case cases[] = {{300, 0.05f}, {520, 0.05f}, {900, 0.05f}, {900, 0.02f}, {300, 0}, {900, 0}};
    auto bullet = Bullet(ProjectileType::sniper);
    MakePool({bullet}, 4);
    Pool<Projectile>* rounds = pool->PoolOf(ProjectileType::sniper);
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.speed << " m/s, " << c.thickness << " m");
        x += 20;
        int hits = 0;
        auto* agent = static_cast<kits::npc::EnemyAgent*>(nullptr);
        if (c.thickness > 0) {
            Wall("Concrete", {x, 1, 25}, {2, 2, c.thickness});
        } else {
            // The agent sits on the root, while the collider and damage area sit on a child, so a
            // hit has to find its way from the child up to the agent's health.
            engine::GameObject* enemy = engine::GameObject::Create("Enemy");
            enemy->SetTag("AI");
            enemy->transform()->SetPosition({x, 0, 25});
            agent = enemy->AddComponent<kits::npc::EnemyAgent>();
            // Set high so that ten hits cannot kill the agent, which would cut the count of hits
            // short.
            agent->startingHealth = 100000;
            engine::GameObject* body = engine::GameObject::Create("Body", enemy->transform());
            body->SetTag("AI");
            body->transform()->SetLocalPosition({0, 1, 0});
            auto* capsule = body->AddComponent<engine::CapsuleCollider>();
            // Centred at height 1 and 1.8 tall, the capsule spans heights 0.1 to 1.9. The shots
            // below stay within 0.1 of its axis sideways and between heights 1 and 1.27, so each
            // is aimed well inside it.
            capsule->radius = 0.35f;
            capsule->height = 1.8f;
            body->AddComponent<kits::npc::DamageArea>();
        }
        Steps(1);
        // Read only after the step, once the agent has had a frame to take up its starting health.
        const int before = agent ? agent->health() : 0;
        HitConfirm::Hit.Add(pool->gameObject(), [&hits] { ++hits; });
        for (int shot = 0; shot < 10; ++shot) {
            // Spreads the shots a little so that they do not all test one line: shot 5 starts 0.10
            // to the side and at height 1.15.
            const Vector3 from{x + 0.05f * static_cast<float>(shot % 3), 1 + 0.03f * static_cast<float>(shot), 0};
            Shoot(*bullet, from, {0, 0, 1}, c.speed);
            // One bullet is in flight at a time. The flight of 25 m takes about 0.08 s at 300 m/s.
            for (int s = 0; s < 30 && rounds->activeCount() > 0; ++s) Steps(1);
            EXPECT_EQ(rounds->activeCount(), 0u) << "shot " << shot;
        }
        // The listener writes to this case's local counter, so it has to be removed before the
        // counter goes out of scope at the end of the loop body.
        HitConfirm::Hit.RemoveAll(pool->gameObject());
        // For walls the bullet's return is the whole check. For an enemy each of the ten shots
        // must also be confirmed once and cost 10 health, 100 in all.
        if (agent) {
            EXPECT_EQ(hits, 10);
            EXPECT_EQ(before - agent->health(), 10 * 10);
        }
    }
}

// A surface kind's mark made in code: an effect that stays `despawn` seconds.
std::shared_ptr<const engine::Template> Mark(BulletImpactType type, float despawn) {
    return std::make_shared<engine::Template>("Mark", [type, despawn](engine::Transform* parent) {
        engine::GameObject* go = engine::GameObject::Create("Mark", parent);
        auto* effect = go->AddComponent<ImpactScript>();
        effect->_type = type;
        effect->despawnTimer = despawn;
        return go;
    });
}

TEST_F(ProjectileTest, TaggedSurfacesGetTheirMarkAtTheBulletAndOthersNone) {
    struct Case {
        const char* tag;
        bool marked;
        BulletImpactType kind;
    };
    // The kind in the unmarked rows is only a filler: the loop moves on before reading it.
    const Case cases[] = {{"Metal", true, BulletImpactType::metal},
                          {"Dirt", true, BulletImpactType::dirt},
                          {"Concrete", true, BulletImpactType::concrete},
                          {"Untagged", false, BulletImpactType::dirt},
                          {"Player", false, BulletImpactType::dirt}};
    engine::GameObject* holder = engine::GameObject::Create("Impacts");
    // Built inactive for the same reason as in MakePool: the lists must be filled before the
    // component wakes.
    holder->SetActive(false);
    auto* impacts = holder->AddComponent<BulletImpactEffectPool>();
    impacts->_preloadImpactCount = 2;
    impacts->_impactTypes = {Mark(BulletImpactType::dirt, 1), Mark(BulletImpactType::concrete, 1),
                             Mark(BulletImpactType::metal, 1)};
    holder->SetActive(true);
    auto bullet = Bullet(ProjectileType::assault);
    MakePool({bullet}, 2);
    Pool<Projectile>* rifles = pool->PoolOf(ProjectileType::assault);
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        x += 20;
        Wall(c.tag, {x, 1, 10}, {2, 2, 0.1f});
        Steps(1);
        size_t before[3];
        // Marks from earlier cases may still be showing, so the counts are compared as
        // differences. The loop relies on the three surface kinds having the values 0 to 2.
        for (int k = 0; k < 3; ++k) before[k] = impacts->PoolOf(static_cast<BulletImpactType>(k))->activeCount();
        Shoot(*bullet, {x, 1, 0}, {0, 0, 1}, 300);
        // Shoot returns nothing, so the bullet is picked out of the active list. It is the only
        // one there, because the previous case had to end with none in flight.
        Projectile* flying = rifles->activeItems().front().get();
        Vector3 last = flying->transform()->position();
        for (int s = 0; s < 30 && rifles->activeCount() > 0; ++s) {
            // Ends up holding the position before the step that hit, which gives the lower bound
            // for where the mark may lie.
            last = flying->transform()->position();
            Steps(1);
        }
        ASSERT_EQ(rifles->activeCount(), 0u);
        size_t added = 0;
        for (int k = 0; k < 3; ++k)
            added += impacts->PoolOf(static_cast<BulletImpactType>(k))->activeCount() - before[k];
        // Summed over all three kinds, so a second mark of a wrong kind would fail the case too.
        EXPECT_EQ(added, c.marked ? 1u : 0u);
        if (!c.marked) continue;
        Pool<ImpactScript>* marks = impacts->PoolOf(c.kind);
        ImpactScript* mark = marks->activeItems().back().get();
        // The bullet is back in its pool by now but not destroyed, so it can still be asked for
        // its last mark.
        EXPECT_EQ(flying->LastImpact(), mark);
        // At the bullet, just short of the wall's face, looking back out of it.
        const Vector3 at = mark->transform()->position();
        EXPECT_NEAR(at.x, x, 0.05f);
        EXPECT_GT(at.z, last.z - 0.01f);
        EXPECT_LT(at.z, 10.0f);
        // Two unit vectors less than 0.05 apart differ by under about 3 degrees.
        EXPECT_LT((mark->transform()->forward() - Vector3{0, 0, -1}).magnitude(), 0.05f);
    }
    // Every mark goes back after its second.
    w.RunFor(1.2f);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(impacts->PoolOf(static_cast<BulletImpactType>(k))->activeCount(), 0u);
}

// The level's pools as the content makes them: every bullet kind and every marked surface pooled.
TEST_F(ProjectileTest, ContentPoolsCoverEveryBulletKindAndMarkedSurface) {
    // Registration comes before loading, so that the component types used by the templates are
    // known when they are built.
    engine::RegisterEngineTypes();
    kits::rig::RegisterRigTypes();
    kits::npc::RegisterNpcTypes();
    RegisterPlayerTypes();
    engine::content::AssetDatabase db(STRIKE_CONTENT_DIR);
    auto bullets = db.LoadTemplate("templates/projectiles/ProjectilePool");
    auto marks = db.LoadTemplate("templates/projectiles/ImpactPool");
    // Stops here on a missing template, since both pointers are dereferenced next.
    ASSERT_NE(bullets, nullptr);
    ASSERT_NE(marks, nullptr);
    engine::GameObject* b = engine::Instantiate(*bullets);
    engine::GameObject* m = engine::Instantiate(*marks);
    auto* projectiles = b->GetComponent<ProjectilePool>();
    auto* impacts = m->GetComponent<BulletImpactEffectPool>();
    ASSERT_NE(projectiles, nullptr);
    ASSERT_NE(impacts, nullptr);
    for (ProjectileType kind :
         {ProjectileType::pistolSMG, ProjectileType::assault, ProjectileType::sniper, ProjectileType::shotgun}) {
        SCOPED_TRACE(static_cast<int>(kind));
        ASSERT_NE(projectiles->PoolOf(kind), nullptr);
        // The count comes from the content, so changing the preload there means changing it here.
        // No step is run first: instantiating alone must fill the pools.
        EXPECT_EQ(projectiles->PoolOf(kind)->idleCount(), 32u);
    }
    for (BulletImpactType kind : {BulletImpactType::metal, BulletImpactType::dirt, BulletImpactType::concrete}) {
        SCOPED_TRACE(static_cast<int>(kind));
        ASSERT_NE(impacts->PoolOf(kind), nullptr);
        EXPECT_EQ(impacts->GetImpact(kind)->ImpactType(), kind);
    }
}

} // namespace
} // namespace game
