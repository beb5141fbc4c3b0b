/*
 * Drives a fully wired first-person character frame by frame and checks how it fires, reloads,
 * bolts, holsters, aims, heals, throws and looks around. Input arrives either through named
 * actions of the input system, as on a desktop, or through direct calls such as OnTryFire() and
 * OnMove(), as the touch controls make them. Begin() must come before either kind. The tests call
 * the ends of animation clips by hand, so an action lasts until a test ends it or a timeout does.
 * Timing is counted in frames of 1/32 s, which makes the limits exact.
 */
#include "game/player/testing/CharacterFixture.h"

namespace game::test {
namespace {

// A rate whose interval (1/8 s) is four frames exactly, so "exactly the interval" is exact.
constexpr int kRate = 480;

// OnTryFire() takes the phase of a touch: 0 starts it, 1 is a step while it is held, 2 ends it. At
// 480 rounds per minute the interval is 0.125 s: four frames equal it and don't fire, five frames
// (0.15625 s) exceed it and do.
TEST_F(CharacterTest, ShotIntervalMustBeStrictlyExceeded) {
    struct Case {
        int framesAfterShot;
        bool fires;
    };
    const Case cases[] = {{3, false}, {4, false}, {5, true}};
    Begin({WeaponSetup{.magazine = 20, .rate = kRate}});
    character->OnTryFire(0);
    for (const Case& k : cases) {
        SCOPED_TRACE("frames after the shot: " + std::to_string(k.framesAfterShot));
        // Ten frames clear the interval left by the case before, so the next call fires for
        // certain. The ammunition is read after that shot, so the comparison covers the second
        // attempt alone.
        Frames(10);
        character->OnTryFire(1);
        const int after = Ammo();
        Frames(k.framesAfterShot);
        character->OnTryFire(1);
        EXPECT_EQ(Ammo(), k.fires ? after - 1 : after);
    }
}

TEST_F(CharacterTest, SemiAutomaticRepeatsOnTouchHoldButFiresOncePerDesktopPress) {
    Begin({WeaponSetup{.magazine = 30, .rate = kRate}});
    // Touch: 0 once, then 1 every step for 1 s of game time: a shot every 5 frames (strictly over 4).
    character->OnTryFire(0);
    // Each step tries to fire and then advances one frame. After a shot at step 0 the tries at 1
    // to 4 are refused and step 5 fires, which gives 7 shots up to step 30.
    for (int i = 0; i < 32; ++i) {
        character->OnTryFire(1);
        Frames(1);
    }
    character->OnTryFire(2);
    EXPECT_EQ(30 - Ammo(), 7); // frames 0, 5, 10, ... 30
    // Desktop: one press held for 1 s is one shot.
    Frames(10);
    const int before = Ammo();
    // This press goes through the input system. It stays down for all 32 frames, so more than one
    // round spent would mean the desktop path repeats as the touch path does.
    input.PressAction(Action("Fire"));
    Frames(32);
    input.ReleaseAction(Action("Fire"));
    Frames(1);
    EXPECT_EQ(before - Ammo(), 1);
    EXPECT_FALSE(character->IsHoldingButtonFire());
}

TEST_F(CharacterTest, TouchFireButtonAndPadDriveTheCharacter) {
    auto* button = engine::GameObject::Create("Fire")->AddComponent<FireButton>();
    auto* pad = engine::GameObject::Create("Pad")->AddComponent<TouchScreenHandling>();
    // Both controls are assigned while the body still sleeps, so they are in place when Begin()
    // wakes the character.
    character->touchFireButton = button;
    character->touchMovePad = pad;
    Begin({WeaponSetup{.magazine = 30, .rate = kRate}});
    button->OnPointerDown();
    Frames(32); // 1 s held: a semi-automatic repeats at its rate
    button->OnPointerUp();
    Frames(2);
    // One shot every five frames gives 6 or 7 in 32 frames, depending on the frame in which the
    // first one falls. The lower bound allows for that.
    EXPECT_GE(30 - Ammo(), 6);
    EXPECT_FALSE(character->IsHoldingButtonFire());
    EXPECT_EQ(character->GetInputMovement().y, 0) << "the untouched pad says (0, 0) every frame";
}

TEST_F(CharacterTest, AutomaticFiresFromTheFrameWhileHeld) {
    Begin({WeaponSetup{.magazine = 30, .rate = kRate, .automatic = true}});
    input.PressAction(Action("Fire"));
    Frames(32);
    input.ReleaseAction(Action("Fire"));
    Frames(4);
    // Seven shots are expected, with one either way for the frame in which the press and the
    // release are noticed.
    EXPECT_GE(30 - Ammo(), 6);
    EXPECT_LE(30 - Ammo(), 8);
    // The count of shots in a burst is back at zero once the button is up.
    EXPECT_EQ(character->GetShotsFired(), 0);
}

TEST_F(CharacterTest, TouchStickRunsFromPointSixForwardButNeverFullySideways) {
    struct Case {
        engine::Vector2 stick;
        bool runs;
    };
    // The forward limit includes 0.6 itself, while 0.59 is too little. Full sideways, 1 or -1,
    // stops running even at 0.8 forward, but half sideways at 0.7 forward still runs.
    const Case cases[] = {{{0, 0.6f}, true},  {{0, 0.59f}, false}, {{0, 1}, true},
                          {{1, 0.6f}, false}, {{-1, 0.8f}, false}, {{0.5f, 0.7f}, true}};
    Begin();
    for (const Case& k : cases) {
        SCOPED_TRACE("stick " + std::to_string(k.stick.x) + "," + std::to_string(k.stick.y));
        character->OnMove(k.stick);
        // The stick value is only stored by OnMove(); the following frame turns it into running or
        // walking.
        Frames(1);
        EXPECT_EQ(character->IsRunning(), k.runs);
    }
    character->OnMove({0, 0});
    Frames(1);
    EXPECT_FALSE(character->IsRunning());
}

TEST_F(CharacterTest, EmptyMagazineReloadsAutomaticallyEvenWhileHolstering) {
    // The 0.25 s delay is eight frames. The click on Holster uses two of them, so the reload
    // hasn't begun at the first check. Eight more make ten, which is past the delay.
    Begin({WeaponSetup{.magazine = 1, .rate = kRate, .autoReload = true, .autoReloadDelay = 0.25f}});
    character->OnTryFire(0);
    character->OnTryFire(1);
    ASSERT_EQ(Ammo(), 0);
    Click("Holster");
    ASSERT_TRUE(character->IsHolstered());
    EXPECT_FALSE(character->IsReloading());
    Frames(8); // the delay has passed
    EXPECT_TRUE(character->IsReloading());
}

TEST_F(CharacterTest, BoltActionBoltsUnlessTheShotEmptiedTheMagazine) {
    Begin({WeaponSetup{.magazine = 2, .rate = kRate, .boltAction = true}});
    character->OnTryFire(0);
    character->OnTryFire(1);
    // One of two rounds is left after the first shot, so the weapon bolts. The second shot leaves
    // none and must not bolt.
    EXPECT_TRUE(character->IsBolting());
    // Stands in for the event at the end of the bolt clip. The five frames after it are needed as
    // well, because the shot interval blocks firing on its own.
    character->AnimationEndedBolt();
    Frames(5);
    character->OnTryFire(1);
    EXPECT_EQ(Ammo(), 0);
    EXPECT_FALSE(character->IsBolting());
}

TEST_F(CharacterTest, TouchBoltReleaseClearsAStuckBoltAfterTwoSeconds) {
    Begin({WeaponSetup{.magazine = 5, .rate = kRate, .boltAction = true}});
    character->OnTryFire(0);
    character->OnTryFire(1);
    // The end of the bolt clip is left out on purpose, so the bolt stays stuck. After 32 frames (1
    // s) a try is refused. After 65 frames (about 2.03 s) it succeeds, which also shows that the
    // refused try did not restart the wait.
    Frames(32);
    character->OnTryFire(1);
    EXPECT_EQ(Ammo(), 4) << "a bolt stuck for 1 s still blocks";
    Frames(33);
    character->OnTryFire(1);
    EXPECT_EQ(Ammo(), 3);
}

TEST_F(CharacterTest, ReloadPlaysTheStateOfTheMagazine) {
    struct Case {
        const char* name;
        WeaponSetup setup;
        int shots;
        const char* state;
    };
    const Case cases[] = {
        {"ammunition left", WeaponSetup{.magazine = 3, .rate = kRate}, 1, "Reload"},
        {"empty", WeaponSetup{.magazine = 1, .rate = kRate}, 1, "Reload Empty"},
        {"one at a time", WeaponSetup{.magazine = 3, .rate = kRate, .cycledReload = true}, 1, "Reload Open"},
    };
    // The weapons are added in the order of the cases, so case i is found at inventory index i.
    Begin({cases[0].setup, cases[1].setup, cases[2].setup});
    for (int i = 0; i < 3; ++i) {
        const Case& k = cases[i];
        SCOPED_TRACE(k.name);
        // Equipping through the inventory skips the holster and unholster steps. The character
        // then has to be told of the new weapon, or it would go on with the setup of the last one.
        inventory->Equip(i);
        character->RefreshWeaponSetup();
        Frames(10);
        // A complete touch: start, one held step that fires, and end. It leaves 2 of 3 rounds in
        // the first and third weapon and none in the second.
        character->OnTryFire(0);
        character->OnTryFire(1);
        character->OnTryFire(2);
        Click("Reload");
        EXPECT_TRUE(character->IsReloading());
        const int layer = arms->GetLayerIndex("Layer Actions");
        // Right after the click the animator may still be blending, so the wanted state counts
        // whether it is the current one or the next one.
        EXPECT_TRUE(arms->IsInState(layer, k.state) || arms->GetNextAnimatorStateInfo(layer).IsName(k.state))
            << arms->GetCurrentStateName(layer);
        // Ends the reload by hand, so that the next case doesn't start with a character that is
        // still reloading.
        character->AnimationEndedReload();
    }
}

TEST_F(CharacterTest, FullMagazineThatCannotReloadWhenFullIsRefused) {
    Begin({WeaponSetup{.magazine = 3, .rate = kRate}});
    // The flag is changed on the copy in hand, not on its template. The magazine stays full
    // through both clicks, so this flag alone decides between refusal and reload.
    Held()->canReloadWhenFull = false;
    Click("Reload");
    EXPECT_FALSE(character->IsReloading());
    Held()->canReloadWhenFull = true;
    Click("Reload");
    EXPECT_TRUE(character->IsReloading());
}

// The input system reports started and performed on the same press: one press must toggle once.
TEST_F(CharacterTest, DesktopHolsterTogglesOncePerPress) {
    Begin();
    // Three presses in a row must alternate. If one press were handled twice, the toggle would
    // undo itself and the first check would already fail.
    const bool expected[] = {true, false, true};
    for (bool holstered : expected) {
        Click("Holster");
        EXPECT_EQ(character->IsHolstered(), holstered);
        EXPECT_EQ(arms->GetBool("Holstered"), holstered);
        character->AnimationEndedHolster();
    }
}

TEST_F(CharacterTest, EquipHolstersFirstUnlessAlreadyHolstered) {
    Begin({WeaponSetup{}, WeaponSetup{.magazine = 5}});
    // Not holstered: waits for the holster clip's end.
    Click("NextWeaponKey");
    EXPECT_TRUE(character->IsHolstered());
    EXPECT_EQ(inventory->GetEquippedIndex(), 0);
    // Three more frames change nothing: the switch waits for the end of the holster clip and not
    // for a length of time.
    Frames(3);
    EXPECT_EQ(inventory->GetEquippedIndex(), 0);
    character->AnimationEndedHolster();
    Frames(1);
    EXPECT_FALSE(character->IsHolstered());
    EXPECT_EQ(inventory->GetEquippedIndex(), 1);
    EXPECT_EQ(character->GetEquippedWeapon(), inventory->GetEquipped());
    // Holstered: unholsters at once.
    Click("Holster");
    character->AnimationEndedHolster();
    ASSERT_TRUE(character->IsHolstered());
    // No frame is run after this call, so the weapon has to change and come up within StartEquip()
    // itself.
    character->StartEquip(0);
    EXPECT_FALSE(character->IsHolstered());
    EXPECT_EQ(inventory->GetEquippedIndex(), 0);
}

TEST_F(CharacterTest, WheelDirectionPicksNextOrPreviousWeapon) {
    // Three weapons are needed to tell the directions apart: from index 0, next leads to 1 and
    // previous to 2. With two weapons both would lead to 1.
    Begin({WeaponSetup{}, WeaponSetup{}, WeaponSetup{}});
    input.SetActionValue(Action("NextWeapon"), {0, -1});
    Frames(1);
    // The wheel value is put back to zero after one frame, so that it counts as a single notch and
    // doesn't ask for another weapon in the frames that follow.
    input.SetActionValue(Action("NextWeapon"), {0, 0});
    character->AnimationEndedHolster();
    Frames(2);
    EXPECT_EQ(inventory->GetEquippedIndex(), 2) << "scrolling down from the first goes round to the last";
}

TEST_F(CharacterTest, AidPackHealsUpToFullAndSpendsOnlyWhenUsed) {
    struct Case {
        const char* name;
        int health;
        bool dead;
        int healthAfter;
        int packsSpent;
    };
    // A bandage gives 30: 95 + 30 = 125 is cut to 100 and still costs a pack, while a use at full
    // health or in death costs nothing. The first two cases take two of the three packs in the
    // profile.
    const Case cases[] = {{"95 + 30", 95, false, 100, 1},
                          {"40 + 30", 40, false, 70, 1},
                          {"at full health", 100, false, 100, 0},
                          {"dead", 0, true, 0, 0}};
    Begin();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const int packs = profile->PlayerAmmunition()->AIDPackCount();
        health->CurrentHealth = k.health;
        damage->IsDead = k.dead;
        Click("AidPack");
        EXPECT_EQ(health->CurrentHealth, k.healthAfter);
        EXPECT_EQ(packs - profile->PlayerAmmunition()->AIDPackCount(), k.packsSpent);
    }
    // Alive and at 10 health, the character could use a pack. That leaves the empty stock as the
    // one reason for the healing to fail.
    damage->IsDead = false;
    health->CurrentHealth = 10;
    while (profile->PlayerAmmunition()->AIDPackCount() > 0) profile->SpendAID();
    character->UseAIDPack();
    EXPECT_EQ(health->CurrentHealth, 10) << "no packs left";
}

TEST_F(CharacterTest, GrenadeIsThrownThroughTheClipEventAndSpendsTheProfileStock) {
    Begin();
    Click("Grenade");
    EXPECT_TRUE(character->IsThrowingGrenade());
    // The stock is read after the click has started the throw, so the one grenade spent below
    // belongs to the clip event Grenade() and not to the key press.
    const int before = profile->PlayerAmmunition()->GrenadeCount();
    character->Grenade();
    // The throw has to be ended here. Otherwise the last check would find the character still
    // throwing from the first click.
    character->AnimationEndedGrenadeThrow();
    EXPECT_EQ(profile->PlayerAmmunition()->GrenadeCount(), before - 1);
    while (profile->PlayerAmmunition()->GrenadeCount() > 0) profile->SpendGrenade();
    Click("Grenade");
    EXPECT_FALSE(character->IsThrowingGrenade()) << "no grenades: ignored";
}

TEST_F(CharacterTest, RevivalFillsTheMagazineAndClearsReloadAndBolt) {
    Begin({WeaponSetup{.magazine = 4, .rate = kRate, .boltAction = true}});
    character->OnTryFire(0);
    character->OnTryFire(1);
    ASSERT_TRUE(character->IsBolting());
    // The bolt is finished by hand before the reload is asked for, so the two actions don't
    // overlap.
    character->AnimationEndedBolt();
    Click("Reload");
    ASSERT_TRUE(character->IsReloading());
    character->OnTryFire(1); // blocked while reloading
    // Revival is raised directly on the health component's event, without a death before it. The
    // magazine goes from 3 back to 4 although the reload was never finished.
    health->RespawnEvent.Invoke();
    EXPECT_EQ(Ammo(), 4);
    EXPECT_FALSE(character->IsReloading());
    EXPECT_FALSE(character->IsBolting());
}

TEST_F(CharacterTest, ClosedGateAndDeathBlockWhatTheyShould) {
    Begin({WeaponSetup{.magazine = 5, .rate = kRate}}, /*gateOpen=*/false);
    input.SetActionValue(Action("Move"), {0, 1});
    Frames(1);
    EXPECT_EQ(character->GetInputMovement().y, 0) << "move reads zero behind the closed gate";
    // The stick is released again so that no movement is waiting when the gate opens later.
    input.SetActionValue(Action("Move"), {0, 0});
    character->OnTryFire(0);
    character->OnTryFire(1);
    character->OnTryFire(2);
    EXPECT_EQ(Ammo(), 4) << "fire does not look at the gate";
    Click("Reload");
    EXPECT_FALSE(character->IsReloading());

    // With the gate open and five frames passed, neither the gate nor the shot interval can
    // explain a refusal, so what follows is blocked by death alone.
    FlowGate::Open();
    damage->IsDead = true;
    Frames(5);
    character->OnTryFire(0);
    character->OnTryFire(1);
    EXPECT_EQ(Ammo(), 4) << "the dead do not fire";
    character->OnMove({0, 1});
    character->OnLook({3, 3});
    EXPECT_EQ(character->GetInputMovement().y, 0);
    EXPECT_EQ(character->GetInputLook().x, 0);
}

TEST_F(CharacterTest, CursorIsHeldWhilePlayingAndFreedForDeathPauseAndLevelEnd) {
    Begin();
    Frames(1);
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);
    EXPECT_FALSE(engine::Cursor::visible());
    damage->IsDead = true;
    // The cursor is worked out anew in each frame, so every change of state in this test needs one
    // frame before it shows.
    Frames(1);
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);
    damage->IsDead = false;
    Frames(1);
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);
    engine::Time::SetTimeScale(0); // the settings panel's pause
    Frames(1);
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);
    // The time scale is restored before the level ends. If the pause were left on, the cursor
    // would be free for that reason and the last checks would prove nothing.
    engine::Time::SetTimeScale(1);
    GameFlowEvents::LevelEnd.Invoke(0, 0);
    Frames(1);
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);
    EXPECT_TRUE(engine::Cursor::visible());
}

TEST_F(CharacterTest, DesktopAimHoldsOrTogglesAndTouchAimToggles) {
    Begin();
    // With holdToAim set, aiming follows the button down and up. Without it, each click flips the
    // state and the release has no effect.
    character->holdToAim = true;
    input.PressAction(Action("Aim"));
    Frames(1);
    EXPECT_TRUE(character->IsAiming());
    input.ReleaseAction(Action("Aim"));
    Frames(1);
    EXPECT_FALSE(character->IsAiming());
    character->holdToAim = false;
    Click("Aim");
    EXPECT_TRUE(character->IsAiming());
    Click("Aim");
    EXPECT_FALSE(character->IsAiming());
    // The touch call carries no press or release, so one call has to flip the state: the first
    // starts aiming and the second stops it.
    character->OnTryAiming();
    Frames(1);
    EXPECT_TRUE(character->IsAiming());
    character->OnTryAiming();
    Frames(1);
    EXPECT_FALSE(character->IsAiming());
}

} // namespace
} // namespace game::test

namespace game::test {
namespace {

// Pitch of a camera's local rotation about its horizontal axis, degrees.
float PitchOf(engine::Quaternion q) {
    // A turn by angle a about the x axis has x = sin(a/2) and w = cos(a/2), so twice the
    // arctangent of x over w gives a back with its sign. For -10 degrees, x is about -0.087 and w
    // about 0.996. This suits a camera that pitches and does nothing else, as its yaw is on the
    // body.
    q = q.normalized();
    return 2.0f * engine::Mathf::Rad2Deg * std::atan2(q.x, q.w);
}

TEST_F(CharacterTest, CameraLookYawsTheBodyPitchesTheCameraAndHoldsThePitchInsideTheClamp) {
    // Added before Begin(), so it wakes together with the body it turns. With a sensitivity of 2,
    // a look input of 5 turns the view 10 degrees in each frame.
    auto* look = character->cameraWorld->gameObject()->AddComponent<CameraLook>();
    look->sensitivity = 2;
    Begin();
    struct Case {
        const char* name;
        engine::Vector2 input;
        int frames;
        float pitch; // after the frames, degrees (looking up is negative)
        float yaw;
    };
    // Each row starts from the pitch the last one left, so the order counts. Up 10 x 2 x 10 frames
    // = 200 degrees stops at -60, and down 400 stops at 60. Then 15 x 2 x 2 = 60 up gives exactly
    // 0, which holds only if the excess beyond the limit was not stored.
    const Case cases[] = {
        {"up a little", {0, 5}, 1, -10, 0},
        {"up past the limit", {0, 10}, 10, -60, 0},
        {"down past the limit", {0, -10}, 20, 60, 0},
        {"back to level", {0, 15}, 2, 0, 0},
        {"turn right", {10, 0}, 3, 0, 60},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        character->OnLook(k.input);
        const float yawBefore = body->transform()->eulerAngles().y;
        Frames(k.frames);
        EXPECT_NEAR(PitchOf(character->cameraWorld->transform()->localRotation()), k.pitch, 0.01f);
        // Euler angles wrap at 360, so the difference is brought into -180 to 180 before it is
        // compared: a yaw that reads 359.999 after starting at 0 counts as almost no turn.
        EXPECT_NEAR(std::remainder(body->transform()->eulerAngles().y - yawBefore, 360.0f), k.yaw, 0.01f);
    }
    // Behind the closed gate the view stays.
    ResetForNewRun();
    // The reset has closed the gate, so this input would turn the view but must be ignored.
    character->OnLook({10, 10});
    const engine::Quaternion before = character->cameraWorld->transform()->localRotation();
    Frames(3);
    EXPECT_NEAR(PitchOf(character->cameraWorld->transform()->localRotation()), PitchOf(before), 1e-4f);
}

} // namespace
} // namespace game::test
