/*
 * Checks how weapons behave over time, in a headless world that moves only when a test steps it.
 * Bare weapons made in code give round numbers for rate and magazine, while content weapons bring
 * the clips whose events end bolts and reloads. A test pulls the trigger either through the
 * character, which adds the game's rules, or on the weapon directly, to see what the weapon
 * enforces by itself. Spawned shots, noises, sounds and casings are then compared with what was
 * fired. The shot spawner is shared by all weapons, so it has to be set before the shot it should
 * catch.
 */
#include "kits/rig/tests/WeaponFixture.h"

#include <cmath>
#include <string>

#include "engine/core/testing/AllocationCounter.h"
#include "engine/math/Quaternion.h"
#include "kits/rig/Casing.h"
#include "kits/rig/Laser.h"
#include "kits/rig/Noise.h"
#include "kits/rig/Scope.h"

namespace kits::rig::testing {
namespace {

using WeaponTest = WeaponFixture;

// Steps whole frames of dt, pulling the trigger before each, and returns the frames a shot left on.
template <class Pull>
std::vector<int> FireEveryFrame(engine::testing::HeadlessWorld& w, int frames, float dt, Pull pull) {
    std::vector<int> fired;
    for (int f = 0; f < frames; ++f) {
        // The pull comes before the step, so frame 0 is tried before any time has passed.
        if (pull()) fired.push_back(f);
        w.Step(dt);
    }
    return fired;
}

TEST_F(WeaponTest, FiresAtExactlyItsRateAndNoFaster) {
    // Frames of 1/32 s keep game time exact, so a shot exactly one interval after the last is tried.
    struct Case {
        int rate;
        int framesApart; // interval 60 / rate is framesApart - 1 frames: exactly equal is refused
    };
    // At 960 rounds a minute the interval is 0.0625 s, two frames. The pull two frames after a
    // shot is exactly equal and refused and the third is taken, so the shots fall on frames 0, 3,
    // 6 and 9.
    for (const Case& c : {Case{960, 3}, Case{480, 5}, Case{240, 9}}) {
        SCOPED_TRACE(c.rate);
        Weapon* weapon = ArmBare(100, c.rate);
        // The character is kept between cases, so the last shot of the weapon before is forgotten.
        character->lastShotTime = -engine::Mathf::Infinity;
        // Room for exactly four shots, the last well before the end: 12 frames at 960 rounds a
        // minute.
        const int frames = 4 * c.framesApart;
        const std::vector<int> fired = FireEveryFrame(w, frames, 1.0f / 32, [&] { return character->TryFire(); });
        ASSERT_EQ(fired.size(), 4u);
        for (size_t i = 0; i < fired.size(); ++i) EXPECT_EQ(fired[i], static_cast<int>(i) * c.framesApart);
        EXPECT_EQ(weapon->GetAmmunitionCurrent(), 96);
        // The weapon keeps the rate by itself too, pulled every frame without the character.
        w.Step(1);
        // A shot is recognised by the drop in ammunition. The long step before this outlasts the
        // longest interval tried, 0.25 s at 240 rounds a minute, so this run can also start with a
        // shot on frame 0.
        const std::vector<int> direct = FireEveryFrame(w, frames, 1.0f / 32, [&] {
            const int before = weapon->GetAmmunitionCurrent();
            weapon->Fire();
            weapon->Fire();
            return weapon->GetAmmunitionCurrent() < before;
        });
        EXPECT_EQ(direct, fired);
    }
}

TEST_F(WeaponTest, BoltActionWaitsForTheBoltClipToEnd) {
    Weapon* sniper = Arm("templates/weapons/SniperBolt");
    ASSERT_NE(sniper, nullptr);
    ASSERT_TRUE(sniper->IsBoltAction());
    w.RunFrames(2);
    ASSERT_TRUE(character->TryFire());
    EXPECT_TRUE(character->bolting);
    // The rate alone would allow a shot after 1.2 s; the bolt, worked by the clip, holds it until it ends.
    int frames = 0;
    // The limit of 600 frames ends the loop if the clip never sends its event; the checks below
    // then fail instead of the test hanging.
    while (character->bolting && frames < 600) {
        EXPECT_FALSE(character->TryFire());
        w.Step();
        ++frames;
    }
    EXPECT_EQ(character->boltsEnded, 1);
    // With frames of 1/60 s the bolt must take more than half a second and less than two.
    EXPECT_GT(frames, 30);
    EXPECT_LT(frames, 120);
    // The bolt threw the casing out.
    int shown = 0;
    for (const auto& c : sniper->GetCasings()) shown += c && c->IsVisible() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    // Together with the more than 30 frames of the bolt this passes 1.5 s, beyond the 1.2 s
    // interval, so the rate no longer stands in the way.
    w.RunFrames(60);
    EXPECT_TRUE(character->TryFire());
}

TEST_F(WeaponTest, ReloadsByItselfOnEmptyAfterItsDelay) {
    Weapon* pistol = Arm("templates/weapons/PistolM9");
    ASSERT_NE(pistol, nullptr);
    // Set after arming, so these values replace whatever the template holds.
    pistol->automaticReloadOnEmpty = true;
    pistol->automaticReloadOnEmptyDelay = 0.5f;
    w.Step();
    // The shot that empties the magazine starts the delay inside TryFire, and the loop ends
    // without another step, so the frames below are counted from that shot.
    while (pistol->HasAmmunition()) {
        w.Step(0.25f);
        character->TryFire();
    }
    EXPECT_TRUE(pistol->IsSlideBack());
    w.RunFrames(25); // 0.42 s of the delay
    EXPECT_FALSE(character->reloading);
    // Now 35 frames in all, about 0.58 s, past the delay of 0.5 s.
    w.RunFrames(10);
    EXPECT_TRUE(character->reloading);
    EXPECT_TRUE(character->arms->IsInState(character->arms->GetLayerIndex("Layer Actions"), "Reload Empty"));
    w.RunFor(3);
    EXPECT_FALSE(character->reloading);
    EXPECT_EQ(character->reloadsEnded, 1);
    EXPECT_TRUE(pistol->IsFull());
    EXPECT_FALSE(pistol->IsSlideBack());
}

TEST_F(WeaponTest, AShotgunCartridgeIsCountedOnceForAllItsPellets) {
    RecordingSpawner spawner;
    Weapon::SetShotSpawner(&spawner);
    int noises = 0;
    float heard = 0;
    // An empty component, needed only as the owner under which the noise handler is added and
    // removed.
    struct Ear : engine::Component {};
    auto* ear = engine::GameObject::Create("Ear")->AddComponent<Ear>();
    Noise::Made().Add(ear, [&](engine::Vector3, float radius, engine::Transform*) {
        ++noises;
        heard = radius;
    });
    Weapon* shotgun = Arm("templates/weapons/ShotgunPump");
    ASSERT_NE(shotgun, nullptr);
    w.Step();
    const int before = shotgun->GetAmmunitionCurrent();
    // Turned away from the world's axes, so pellets that ignored the camera would fall outside the
    // cone checked below.
    character->camera->transform()->SetRotation(engine::Quaternion::Euler(-10, 30, 0));
    shotgun->Fire(0.5f);
    EXPECT_EQ(shotgun->GetAmmunitionCurrent(), before - 1);
    // The spawner gets one Shot for each pellet, though only one cartridge is spent and one noise
    // made.
    ASSERT_EQ(static_cast<int>(spawner.shots.size()), shotgun->shotCount);
    EXPECT_GT(shotgun->shotCount, 1);
    EXPECT_EQ(noises, 1);
    EXPECT_FLOAT_EQ(heard, shotgun->hearingRadius);
    // Nothing has stepped since the shot, so this is still the direction it was aimed in.
    const engine::Vector3 aim = character->camera->transform()->forward();
    for (const Shot& s : spawner.shots) {
        EXPECT_EQ(s.origin, character->camera->transform()->position());
        EXPECT_EQ(s.shooter, character->transform());
        EXPECT_FLOAT_EQ(s.impulse, shotgun->projectileImpulse);
        // Each pellet turns at most spread x multiplier degrees away from the aim.
        const float angle = std::acos(std::fmin(1.0f, engine::Vector3::Dot(aim, s.direction))) * 57.29578f;
        // The 0.5 is the multiplier given to Fire. The limit allows half as much again plus a
        // hundredth of a degree: a spread of 4 would give 3.01.
        EXPECT_LE(angle, shotgun->spread * 0.5f * 1.5f + 0.01f);
    }
    Noise::Made().RemoveAll(ear);
}

TEST_F(WeaponTest, ACycledReloadPutsInOneCartridgeALapUntilFull) {
    Weapon* shotgun = Arm("templates/weapons/ShotgunPump");
    ASSERT_NE(shotgun, nullptr);
    ASSERT_TRUE(shotgun->HasCycledReload());
    w.Step();
    // A negative amount takes cartridges out: with a full magazine of 8 this adds -5 and leaves 3.
    shotgun->FillAmmunition(-shotgun->GetAmmunitionTotal() + 3);
    ASSERT_EQ(shotgun->GetAmmunitionCurrent(), 3);
    character->PlayReload();
    w.RunFor(5);
    std::vector<int> expected;
    // The first entry is the count before any cartridge goes in. A lap that put in two would leave
    // a gap in the list.
    for (int n = 3; n <= shotgun->GetAmmunitionTotal(); ++n) expected.push_back(n);
    EXPECT_EQ(character->ammunitionSeen, expected);
    EXPECT_FALSE(character->reloading);
    EXPECT_EQ(character->reloadsEnded, 1);
    EXPECT_TRUE(character->arms->IsInState(character->arms->GetLayerIndex("Layer Actions"), "None"));
}

TEST_F(WeaponTest, FillAmmunitionZeroFillsAndAmountsAddUpToTheMagazine) {
    struct Case {
        int current, amount, expected;
    };
    Weapon* weapon = ArmBare(10, 600);
    // Zero means fill up, even from empty. The last two cases pass the ends of the range: 9 + 5
    // stops at 10, and 4 - 6 stops at 0.
    for (const Case& c : {Case{3, 0, 10}, Case{0, 0, 10}, Case{3, 2, 5}, Case{9, 5, 10}, Case{4, -6, 0}}) {
        SCOPED_TRACE(std::to_string(c.current) + " + " + std::to_string(c.amount));
        weapon->FillAmmunition(0);
        // From the full 10 this comes down to the starting count: 3 needs -7.
        weapon->FillAmmunition(c.current - 10);
        ASSERT_EQ(weapon->GetAmmunitionCurrent(), c.current);
        weapon->FillAmmunition(c.amount);
        EXPECT_EQ(weapon->GetAmmunitionCurrent(), c.expected);
        EXPECT_EQ(weapon->IsFull(), c.expected == 10);
        EXPECT_EQ(weapon->HasAmmunition(), c.expected > 0);
    }
}

TEST_F(WeaponTest, RefusesWithoutMuzzleCameraOrCartridgeAndSpawnsNothingWithoutASpawner) {
    // At 6000 rounds a minute the interval is 0.01 s, less than one default frame, so after a step
    // the rate cannot be what refuses a shot.
    Weapon* weapon = ArmBare(2, 6000);
    w.Step();
    weapon->Fire();
    EXPECT_EQ(weapon->GetAmmunitionCurrent(), 1); // no spawner: the shot is still fired
    RecordingSpawner spawner;
    Weapon::SetShotSpawner(&spawner);
    {
        engine::Camera* camera = character->camera;
        character->camera = nullptr;
        w.Step();
        weapon->Fire();
        EXPECT_EQ(weapon->GetAmmunitionCurrent(), 1);
        character->camera = camera;
    }
    w.Step();
    weapon->Fire();
    w.Step();
    weapon->Fire(); // empty
    EXPECT_EQ(weapon->GetAmmunitionCurrent(), 0);
    // Only the shot with both a camera and a cartridge reached the spawner; the first was fired
    // before it was set.
    EXPECT_EQ(spawner.shots.size(), 1u);
    weapon->muzzle = nullptr;
    // Filled again, so that the missing muzzle is the one reason left to refuse, and the count
    // must stay at 2.
    weapon->FillAmmunition(0);
    w.Step();
    weapon->Fire();
    EXPECT_EQ(weapon->GetAmmunitionCurrent(), 2);
}

TEST_F(WeaponTest, ShotsReloadsAndEmptyClicksAreHeard) {
    Weapon* pistol = Arm("templates/weapons/PistolHC45");
    ASSERT_NE(pistol, nullptr);
    w.Step();
    engine::AudioSource* source = pistol->audioSource.get();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->isPlaying());
    // Each action starts from silence, so a sound playing one step later must come from that
    // action. The wait also lets the rate interval run out.
    const auto heardAfter = [&](auto action) {
        w.RunFor(3); // whatever played before has ended
        EXPECT_FALSE(source->isPlaying());
        action();
        w.Step();
        return source->isPlaying();
    };
    EXPECT_TRUE(heardAfter([&] { pistol->Fire(); }));
    EXPECT_TRUE(heardAfter([&] { pistol->Reload(); }));
    EXPECT_TRUE(heardAfter([&] { pistol->PlayFireEmpty(); }));
}

TEST_F(WeaponTest, AttachmentsShowTheirObjectsForAsLongAsTheyShould) {
    Weapon* pistol = Arm("templates/weapons/PistolM9");
    ASSERT_NE(pistol, nullptr);
    auto* muzzle = dynamic_cast<Muzzle*>(pistol->GetMuzzle());
    ASSERT_TRUE(muzzle && muzzle->flash);
    w.Step();
    EXPECT_FALSE(muzzle->flash->activeSelf());
    pistol->Fire();
    // Read without a step in between: Fire itself switches the flash on.
    EXPECT_TRUE(muzzle->flash->activeSelf());
    w.RunFrames(2); // 0.033 s of a 0.05 s flash
    EXPECT_TRUE(muzzle->flash->activeSelf());
    // Four frames make about 0.067 s, past the end of the flash.
    w.RunFrames(2);
    EXPECT_FALSE(muzzle->flash->activeSelf());

    // Made switched off, so that they wake with their fields set, as loaded ones do.
    engine::GameObject* lens = engine::GameObject::Create("Lens", pistol->transform());
    engine::GameObject* beam = engine::GameObject::Create("Beam", pistol->transform());
    engine::GameObject* attachments = engine::GameObject::Create("Attachments", pistol->transform());
    attachments->SetActive(false);
    auto* scope = attachments->AddComponent<Scope>();
    scope->showWhileAiming = lens;
    auto* laser = attachments->AddComponent<Laser>();
    laser->beam = beam;
    laser->active = false;
    attachments->SetActive(true);
    w.Step();
    EXPECT_FALSE(lens->activeSelf());
    EXPECT_FALSE(beam->activeSelf());
    // No step follows these calls, so both must switch their objects at once.
    scope->OnAim();
    laser->Toggle();
    EXPECT_TRUE(lens->activeSelf());
    EXPECT_TRUE(beam->activeSelf());
    scope->OnAimStop();
    EXPECT_FALSE(lens->activeSelf());
}

TEST_F(WeaponTest, ASpawnerGoesAwayWithItsOwner) {
    RecordingSpawner spawner;
    engine::GameObject* owner = engine::GameObject::Create("Projectiles");
    Weapon::SetShotSpawner(&spawner, owner);
    EXPECT_EQ(Weapon::GetShotSpawner(), &spawner);
    engine::Destroy(owner);
    // The spawner object itself is still alive here, so the null comes from its owner's
    // destruction, seen without stepping the world.
    EXPECT_EQ(Weapon::GetShotSpawner(), nullptr);
}

TEST_F(WeaponTest, CasingsArePooledAndReusedOldestFirstWithoutAllocating) {
    Weapon* rifle = Arm("templates/weapons/RifleAK");
    ASSERT_NE(rifle, nullptr);
    w.Step();
    // A reference, so the checks below read the weapon's own pool as it changes.
    const auto& pool = rifle->GetCasings();
    ASSERT_EQ(static_cast<int>(pool.size()), rifle->casingPoolSize);
    for (const auto& c : pool) EXPECT_FALSE(c->IsVisible());
    rifle->EjectCasing();
    w.Step();
    EXPECT_TRUE(pool[0]->IsVisible());
    EXPECT_FALSE(pool[1]->IsVisible());
    w.RunFor(pool[0]->lifetime + 0.1f);
    EXPECT_FALSE(pool[0]->IsVisible());
    // Warm-up: every shell once in the air, so the engine's lists have their size.
    for (size_t i = 0; i < pool.size(); ++i) rifle->EjectCasing();
    w.RunFor(pool[0]->lifetime + 0.1f);

    engine::testing::AllocationScope scope;
    // One throw more than the pool holds, so the last has to take back the oldest shell while it
    // is still in the air.
    for (size_t i = 0; i < pool.size() + 1; ++i) {
        rifle->EjectCasing();
        w.Step();
    }
    EXPECT_EQ(scope.count(), 0u);
    int shown = 0;
    for (const auto& c : pool) shown += c->IsVisible() ? 1 : 0;
    // Every shell shows, including the one thrown twice, since reuse puts it straight back in
    // view.
    EXPECT_EQ(shown, static_cast<int>(pool.size()));
    // The pool stays as it was made: no shell is made or lost however many are thrown.
    EXPECT_EQ(static_cast<int>(rifle->GetCasings().size()), rifle->casingPoolSize);
}

} // namespace
} // namespace kits::rig::testing
