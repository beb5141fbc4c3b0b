/*
 * Checks what explosions do to the things around them. Barrels, tanks, targets and damage logs are
 * placed at known distances, a flag is raised and the world is stepped; the logs then tell who was
 * hit and how hard, and the noises list how many blasts were heard. Counts matter as much as
 * amounts here, since a blast must happen once and hurt a body once. The last test follows the
 * fireball by itself, without a barrel.
 */
#include "engine/physics/Collider.h"
#include "kits/rig/Explosion.h"
#include "kits/rig/tests/PropFixture.h"

#include <cmath>

namespace kits::rig::testing {
namespace {
using engine::Vector3;

TEST_F(PropTest, ABarrelExplodesOnceHoweverOftenItIsHit) {
    ExplosiveBarrel* barrel = Barrel({0, 0, 0});
    DamageLog* victim = Victim({2, 0.5f, 0});
    Steps(1);
    barrel->explode = true;
    // The flag and five hits all arrive before a single step, so several causes are waiting at
    // once and must still make one explosion.
    for (int i = 0; i < 5; ++i) barrel->TakeDamage(Hit(10, AttackerType::Player));
    Steps(1);
    EXPECT_TRUE(barrel->IsExploded());
    ASSERT_EQ(victim->hits.size(), 1u);
    EXPECT_EQ(victim->hits[0].source, barrel);
    // The player's hits set the barrel off, yet the damage it deals names the barrel as source and
    // no attacker type.
    EXPECT_EQ(victim->hits[0].attackerType, AttackerType::None);
    ASSERT_EQ(noises.size(), 1u);
    // The blast is centred 0.5 m above the barrel's foot, the same centre the falloff test
    // measures from.
    EXPECT_NEAR(noises[0].at.y, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(noises[0].radius, barrel->explosion.noiseRadius);
    // Gone from the world at once, loud, and burning.
    EXPECT_FALSE(barrel->GetComponent<engine::CapsuleCollider>()->enabled());
    EXPECT_FALSE(barrel->body->activeSelf());
    EXPECT_TRUE(barrel->audioSource->isPlaying());
    EXPECT_TRUE(barrel->effect->IsPlaying());

    for (int i = 0; i < 3; ++i) {
        barrel->explode = true;
        barrel->TakeDamage(Hit(10));
        Steps(1);
    }
    EXPECT_EQ(victim->hits.size(), 1u);
    EXPECT_EQ(noises.size(), 1u);
    // Once its sound and fireball are over the whole barrel is hidden.
    Seconds(1.1f);
    EXPECT_FALSE(barrel->gameObject()->activeSelf());
}

struct FalloffCase {
    const char* label;
    Vector3 direction;
    float distance; // from the blast to the nearest face of the victim
    int damage;     // -1: not touched at all
};

// The expected amounts fit a straight fall from 100 at the centre to 0 at 6 m: 0.2 m gives 96.7,
// so 97; 3 m gives 50; 5.5 m gives 8.3, so 8.
TEST_F(PropTest, BlastDamageFallsOffWithDistanceToNothingAtTheRadius) {
    const FalloffCase cases[] = {
        {"touching", {1, 0, 0}, 0.2f, 97},
        {"halfway", {-1, 0, 0}, 3, 50},
        {"nearTheEdge", {0, 0, 1}, 5.5f, 8},
        {"outOfRange", {0, 0, -1}, 6.5f, -1},
    };
    ExplosiveBarrel* barrel = Barrel({0, 0, 0});
    const Vector3 centre{0, 0.5f, 0};
    std::vector<DamageLog*> victims;
    // Distances are to the near face, and 0.25 m is half the victim's width: for 3 m its centre
    // goes to 3.25 m. Each victim has a direction to itself, so none stands between another and
    // the blast.
    for (const FalloffCase& c : cases) victims.push_back(Victim(centre + c.direction * (c.distance + 0.25f)));
    Steps(1);
    barrel->explode = true;
    Steps(1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].label);
        if (cases[i].damage < 0) {
            // Out of range means no hit at all, not a hit of 0.
            EXPECT_TRUE(victims[i]->hits.empty());
            continue;
        }
        ASSERT_EQ(victims[i]->hits.size(), 1u);
        EXPECT_EQ(victims[i]->hits[0].amount, cases[i].damage);
        EXPECT_EQ(victims[i]->hits[0].ragdollForce, barrel->explosion.ragdollForce);
        EXPECT_NEAR(Vector3::Distance(victims[i]->hits[0].point, centre), cases[i].distance, 1e-3f);
    }
}

TEST_F(PropTest, ABodyOfManyCollidersIsDamagedOnceByItsNearestPart) {
    ExplosiveBarrel* barrel = Barrel({0, 0, 0});
    engine::GameObject* enemy = engine::GameObject::Create("Enemy");
    auto* log = enemy->AddComponent<DamageLog>();
    // The parts are 0.5 m wide, so their near faces are 1, 3 and 5 m from the blast, all within
    // its reach. Only the 1 m part may count; hits for the other two would show up as extra
    // entries in the log.
    for (float x : {1.25f, 3.25f, 5.25f}) {
        engine::GameObject* part = Box("Part", {x, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
        part->transform()->SetParent(enemy->transform());
    }
    Steps(1);
    barrel->explode = true;
    Steps(1);
    ASSERT_EQ(log->hits.size(), 1u);
    EXPECT_EQ(log->hits[0].amount, Explosion::DamageAt(barrel->explosion, 1.0f));
}

TEST_F(PropTest, ABlastSetsOffBarrelsAndHitsPropsWithinItsReachOnly) {
    ExplosiveBarrel* first = Barrel({0, 0, 0});
    ExplosiveBarrel* near = Barrel({4, 0, 0});
    ExplosiveBarrel* chained = Barrel({9, 0, 0}); // out of the first's reach, inside the second's
    ExplosiveBarrel* far = Barrel({30, 0, 0});
    GasTank* tank = Exploding<GasTank>("Tank", "GasTank", {0, 0, 4});
    engine::GameObject* board = Box("Board", {-3, 1, 0}, {0.1f, 1, 1});
    auto* target = board->AddComponent<Target>();
    Steps(1);
    first->explode = true;
    // Leaves time for the blast to pass along the chain, from the first barrel to the near one and
    // on to the third, 5 m further.
    Steps(3);
    EXPECT_TRUE(first->IsExploded());
    EXPECT_TRUE(near->IsExploded());
    EXPECT_TRUE(chained->IsExploded());
    EXPECT_FALSE(far->IsExploded());
    EXPECT_FALSE(far->explode);
    EXPECT_TRUE(tank->isHit);
    EXPECT_TRUE(tank->IsLeaking());
    EXPECT_TRUE(target->isHit);
    EXPECT_NE(target->state(), Target::State::Up);
    // One noise for each of the three barrels that blew up; the tank is still leaking and has made
    // none.
    EXPECT_EQ(noises.size(), 3u);
}

TEST_F(PropTest, AGasTankLeaksThenExplodesAfterItsDelay) {
    auto hiss = Clip("hiss", 0.5f);
    GasTank* tank = Exploding<GasTank>("Tank", "GasTank", {0, 0, 0});
    tank->explodeDelay = 2;
    tank->leakClip = hiss.get();
    engine::GameObject* jet = engine::GameObject::Create("Jet", tank->transform());
    jet->SetActive(false);
    tank->jet = jet;
    DamageLog* victim = Victim({2, 0.5f, 0});
    Steps(1);
    tank->isHit = true;
    Steps(1);
    EXPECT_TRUE(tank->IsLeaking());
    EXPECT_TRUE(jet->activeSelf());
    EXPECT_TRUE(tank->audioSource->isPlaying());
    EXPECT_TRUE(tank->audioSource->loop);
    EXPECT_EQ(tank->audioSource->clip, hiss.get());

    Seconds(1.0f);             // still hissing past the length of its clip
    tank->TakeDamage(Hit(50)); // more hits do not hurry it
    // About 1.8 s have passed since the first hit, short of the 2 s delay; the 0.3 s further down
    // go past it. Had the second hit started the delay again, the tank would still be leaking
    // then.
    Seconds(0.8f);
    EXPECT_TRUE(tank->audioSource->isPlaying());
    EXPECT_FALSE(tank->IsExploded());
    EXPECT_TRUE(victim->hits.empty());

    Seconds(0.3f);
    EXPECT_TRUE(tank->IsExploded());
    EXPECT_FALSE(tank->IsLeaking());
    EXPECT_FALSE(jet->activeSelf());
    EXPECT_TRUE(tank->audioSource->isPlaying()); // the blast, not the hiss any more
    EXPECT_EQ(tank->audioSource->time(), 0.0f);
    ASSERT_EQ(victim->hits.size(), 1u);
    EXPECT_EQ(noises.size(), 1u);
}

TEST_F(PropTest, TheFireballGrowsFadesAndHides) {
    engine::GameObject* fire = engine::GameObject::Create("Fireball");
    auto* effect = fire->AddComponent<ExplosionEffect>();
    effect->duration = 0.5f;
    effect->startSize = 1;
    effect->endSize = 5;
    // Hidden beforehand, so that Play has to show the object itself.
    fire->SetActive(false);
    effect->Play();
    EXPECT_TRUE(fire->activeSelf());
    float last = 0;
    for (int i = 0; i < 10; ++i) {
        Steps(1);
        // The size is compared only while the effect plays, as it need not grow any more once it
        // has ended.
        if (!effect->IsPlaying()) break;
        const float size = fire->transform()->localScale().x;
        EXPECT_GT(size, last);
        last = size;
    }
    // Halfway between the start size of 1 and the end size of 5, so the growth is more than a
    // token one.
    EXPECT_GT(last, 3.0f);
    Seconds(0.4f);
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_FALSE(fire->activeSelf());
    effect->Play(); // reused, from the start
    EXPECT_TRUE(effect->IsPlaying());
    // Back at the start size, not at the size the first run ended with.
    EXPECT_NEAR(fire->transform()->localScale().x, 1, 1e-4f);
}

} // namespace
} // namespace kits::rig::testing
