// The catalogue's weapons as authored in content/: each loads, is armed the way its kind needs, and
// brings a controller whose action clips end with the events the character waits for.
#include "kits/rig/tests/WeaponFixture.h"

#include <algorithm>
#include <string_view>

#include "engine/animation/AnimatorController.h"
#include "kits/rig/Casing.h"
#include "kits/rig/ItemAnimationDataBehaviour.h"
#include "kits/rig/MuzzleBehaviour.h"
#include "kits/rig/ScopeBehaviour.h"

namespace kits::rig::testing {
namespace {

using WeaponContentTest = WeaponFixture;

// Gives null both when the layer is missing and when it has no state of that name. The pointer
// leads into the controller's own list of states, so it holds only while that list is left as it
// is.
const engine::AnimatorState* FindState(const engine::AnimatorController& c, std::string_view layer,
                                       std::string_view state) {
    // A missing layer comes back as a negative index. It is tested before the cast to size_t,
    // which would turn -1 into a huge index.
    const int li = c.FindLayer(layer);
    if (li < 0) return nullptr;
    for (const auto& s : c.layers[static_cast<size_t>(li)].states)
        if (s.name == state) return &s;
    return nullptr;
}

// A null state counts as having no event, so the result of FindState can be passed straight in and
// a missing state fails the check instead of crashing the test.
bool HasEvent(const engine::AnimatorState* s, std::string_view fn) {
    if (!s) return false;
    const auto& events = s->Clip().events;
    return std::any_of(events.begin(), events.end(),
                       [&](const engine::AnimationEvent& e) { return e.functionName == fn; });
}

// True when some state of the layer calls fn.
bool LayerHasEvent(const engine::AnimatorController& c, std::string_view layer, std::string_view fn) {
    const int li = c.FindLayer(layer);
    if (li < 0) return false;
    for (const auto& s : c.layers[static_cast<size_t>(li)].states)
        if (HasEvent(&s, fn)) return true;
    return false;
}

// All ten weapons go through one world and one inventory, each added after the last and then
// equipped, so the checks of a case concern the newest weapon.
TEST_F(WeaponContentTest, EveryCatalogueWeaponIsArmedForItsKind) {
    struct Case {
        const char* file;
        bool automatic, bolt, cycled, pellets;
    };
    // The flags follow the order of the fields: automatic, bolt, cycled, pellets. The shotguns
    // differ only in the bolt, and SniperBolt has a bolt without a cycled reload or pellets, so no
    // flag can stand in for another.
    const Case cases[] = {
        {"PistolM9", false, false, false, false},     {"PistolHC45", false, false, false, false},
        {"RevolverR357", false, false, false, false}, {"RifleAK", true, false, false, false},
        {"RifleM4", true, false, false, false},       {"RifleSCR", true, false, false, false},
        {"ShotgunPump", false, true, true, true},     {"ShotgunAuto", false, false, true, true},
        {"SniperBolt", false, true, false, false},    {"SniperDMR", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The joined string is a temporary that lives until the whole statement ends, so its
        // c_str() stays valid during the call.
        Weapon* weapon = Arm((std::string("templates/weapons/") + c.file).c_str());
        ASSERT_NE(weapon, nullptr);
        w.Step();
        EXPECT_EQ(weapon->IsAutomatic(), c.automatic);
        EXPECT_EQ(weapon->IsBoltAction(), c.bolt);
        EXPECT_EQ(weapon->HasCycledReload(), c.cycled);
        // Compared as a truth value: a pellet weapon must fire more than one shot a cartridge, and
        // the others must not.
        EXPECT_EQ(weapon->shotCount > 1, c.pellets);
        EXPECT_GT(weapon->GetRateOfFire(), 0);
        EXPECT_GT(weapon->GetAmmunitionTotal(), 0);
        EXPECT_TRUE(weapon->IsFull());
        EXPECT_NE(weapon->GetMuzzle(), nullptr);
        EXPECT_NE(weapon->GetScope(), nullptr);
        // Stops the test before the next line would go through a null muzzle; an expectation alone
        // would carry on.
        ASSERT_NE(weapon->GetMuzzle(), nullptr);
        EXPECT_NE(weapon->GetMuzzle()->GetSocket(), nullptr);
        // No weapon is silent.
        EXPECT_NE(weapon->audioClipFire, nullptr);
        EXPECT_NE(weapon->audioClipFireEmpty, nullptr);
        EXPECT_NE(weapon->audioClipReload, nullptr);
        EXPECT_NE(weapon->audioSource, nullptr);

        // The view's motions find their data on the weapon: a kick path of three curves for each.
        const auto* motion = weapon->GetComponent<ItemAnimationDataBehaviour>();
        ASSERT_NE(motion, nullptr);
        for (MotionType type : {MotionType::Camera, MotionType::Item}) {
            const RecoilData* recoil = motion->GetRecoilData(type);
            ASSERT_NE(recoil, nullptr);
            ASSERT_NE(recoil->standingState, nullptr);
            ASSERT_NE(recoil->aimingState, nullptr);
            EXPECT_EQ(recoil->standingState->locationCurves.size(), 3u);
            EXPECT_EQ(recoil->standingState->rotationCurves.size(), 3u);
        }
        // Both motions walked above must have data, so 2 is neither of them, and an unknown motion
        // has to give null.
        EXPECT_EQ(motion->GetRecoilData(static_cast<MotionType>(2)), nullptr);
        EXPECT_NE(motion->GetItemOffsets().aimingLocation, engine::Vector3::zero());

        const engine::AnimatorController* ctrl = weapon->GetAnimatorController();
        ASSERT_NE(ctrl, nullptr);
        for (const char* layer :
             {"Layer Holster", "Layer Actions", "Layer Overlay", "Layer Actions Arm Left", "Layer Actions Arm Right"})
            EXPECT_GE(ctrl->FindLayer(layer), 0) << layer;
        // Code reaches these by name: TestCharacter sets Bolt Action and reads Reloading, for
        // example.
        for (const char* p : {"Reloading", "Holstered", "Aim", "Running", "Crouching", "Bolt Action", "Aiming"})
            EXPECT_GE(ctrl->FindParameter(p), 0) << p;
        EXPECT_NE(FindState(*ctrl, "Layer Holster", "Unholster"), nullptr);
        EXPECT_TRUE(HasEvent(FindState(*ctrl, "Layer Holster", "Holster"), "AnimationEndedHolster"));
        EXPECT_NE(FindState(*ctrl, "Layer Overlay", "Fire"), nullptr);
        EXPECT_NE(FindState(*ctrl, "Layer Overlay", "Fire Empty"), nullptr);
        for (const char* reload : {"Reload", "Reload Empty"}) {
            // This proves that both events are there, not which comes first or when.
            EXPECT_TRUE(HasEvent(FindState(*ctrl, "Layer Actions", reload), "FillAmmunition")) << reload;
            EXPECT_TRUE(HasEvent(FindState(*ctrl, "Layer Actions", reload), "AnimationEndedReload")) << reload;
        }
        // PlayReload starts this state for cycled reloads, yet it is required of every controller
        // here.
        EXPECT_NE(FindState(*ctrl, "Layer Actions", "Reload Open"), nullptr);
        EXPECT_TRUE(HasEvent(FindState(*ctrl, "Layer Actions", "Inspect"), "AnimationEndedInspect"));
        EXPECT_TRUE(HasEvent(FindState(*ctrl, "Layer Actions Arm Left", "Grenade Throw"), "Grenade"));
        EXPECT_TRUE(
            HasEvent(FindState(*ctrl, "Layer Actions Arm Left", "Grenade Throw"), "AnimationEndedGrenadeThrow"));
        EXPECT_TRUE(HasEvent(FindState(*ctrl, "Layer Actions Arm Left", "Knife Attack"), "AnimationEndedMelee"));
        EXPECT_NE(FindState(*ctrl, "Layer Actions Arm Right", "Grenade Throw"), nullptr);
        EXPECT_NE(FindState(*ctrl, "Layer Actions Arm Right", "Knife Attack"), nullptr);
        // Equality checks both ways: the event must be there for a bolt weapon and absent for the
        // rest. Without it TestCharacter would keep bolting set after the first shot and refuse
        // every later one.
        EXPECT_EQ(LayerHasEvent(*ctrl, "Layer Overlay", "AnimationEndedBolt"), c.bolt);
        EXPECT_EQ(LayerHasEvent(*ctrl, "Layer Actions", "InsertAmmunition"), c.cycled);
        // A weapon that throws shells throws them on firing or on working the bolt.
        if (weapon->casingPoolSize > 0) {
            // The pool is already at its full size one frame after arming, before any shell is
            // thrown.
            EXPECT_EQ(static_cast<int>(weapon->GetCasings().size()), weapon->casingPoolSize);
            EXPECT_TRUE(LayerHasEvent(*ctrl, "Layer Overlay", "EjectCasing"));
        }
    }
}

} // namespace
} // namespace kits::rig::testing
